// GTK logs through GLib's structured log, which no handler of g_log_set_handler
// sees: only the writer function, which GLib lets the program alone set, once.
// Ours looks at each message and hands every one on to GLib's own writer.

#include "platform/LibraryDisplayLoss.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

#include <glib.h>

namespace vantrel {

namespace {

// What GTK 3's display back ends log (domain "Gdk") just before they end
// the process when the Wayland or X connection fails.
constexpr const char* kDisplayLost[] = {
    "Error reading events from display:",
    "Error flushing display:",
    "dispatching to Wayland display",  // "Error 32 (Broken pipe) dispatching ..."
    "Lost connection to Wayland compositor",
    "Fatal IO error",  // "vantrel: Fatal IO error 11 (...) on X server :0."
};

std::atomic<void (*)()> onLost{nullptr};

std::string_view FieldValue(const GLogField& field)
{
    const auto* text = static_cast<const char*>(field.value);
    return field.length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(field.length));
}

bool ReportsADisplayLost(const GLogField* fields, gsize count)
{
    std::string_view domain;
    std::string_view message;
    for (gsize i = 0; i < count; ++i) {
        if (!fields[i].value)
            continue;
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = FieldValue(fields[i]);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = FieldValue(fields[i]);
    }
    if (domain != "Gdk")
        return false;
    for (const char* lost : kDisplayLost) {
        if (message.find(lost) != std::string_view::npos)
            return true;
    }
    return false;
}

GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if (void (*lost)() = onLost.load(); lost && ReportsADisplayLost(fields, count))
        lost();
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void OnLibraryDisplayLoss(void (*lost)())
{
    onLost.store(lost);
    static std::once_flag writerSet;
    std::call_once(writerSet, [] { g_log_set_writer_func(WriteLog, nullptr, nullptr); });
}

}  // namespace vantrel
