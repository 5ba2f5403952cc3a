// A lost display saves the prices once, whoever reports it: Qt's platform
// plug-ins through Qt's messages, or GTK (Qt's platform theme) through
// GLib's log, each just before it ends the process.

#include <gtest/gtest.h>

#include <QMessageLogger>

#include "platform/SessionEnd.h"

#ifdef VANTREL_GLIB_LOG
#include <glib.h>
#endif

namespace {

// One Qt message to send and whether it should trigger the save; `name` becomes each instance's
// test name and its printed form.
struct QtReport {
    const char* name;
    QtMsgType type;
    const char* text;
    bool saves;
};

// GoogleTest calls this to print a parameter in failure output, so a failing row shows only its
// short name.
void PrintTo(const QtReport& row, std::ostream* out)
{
    *out << row.name;
}

class QtReportTest : public testing::TestWithParam<QtReport> {};

TEST_P(QtReportTest, SavesOnALostDisplayOnly)
{
    const QtReport& row = GetParam();
    int saves = 0;
    {
        // The watcher lives only inside this block. Because `saves` outlives the block, the
        // captured reference stays valid for as long as the callback can run, and the count is
        // read only after the watcher is gone.
        const vantrel::SaveOnDisplayLoss saveOnDisplayLoss([&saves] { ++saves; });
        QMessageLogger logger;
        // The row's type picks the logger call, so the same Wayland text can be sent once as a
        // warning (saves) and once as a debug message (does not save).
        if (row.type == QtDebugMsg)
            logger.debug("%s", row.text);
        else
            logger.warning("%s", row.text);
    }
    EXPECT_EQ(saves, row.saves ? 1 : 0);
}

// Three display-loss warnings save; the same Wayland text at debug level does not, and neither
// does an unrelated warning.
const QtReport kQtReports[] = {
    {"x11_broke", QtWarningMsg, "The X11 connection broke (error 1). Did the X11 server die?", true},
    {"wayland_broke", QtWarningMsg, "The Wayland connection broke. Did the Wayland compositor die?", true},
    {"wayland_fatal_error", QtWarningMsg, "The Wayland connection experienced a fatal error: Broken pipe", true},
    {"as_a_debug_message", QtDebugMsg, "The Wayland connection broke. Did the Wayland compositor die?", false},
    {"another_warning", QtWarningMsg, "QXcbConnection: XCB error: 3 (BadWindow)", false},
};

// Names each instance after its row, e.g. Messages/QtReportTest.SavesOnALostDisplayOnly/x11_broke.
INSTANTIATE_TEST_SUITE_P(Messages, QtReportTest, testing::ValuesIn(kQtReports),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef VANTREL_GLIB_LOG

// Unlike the Qt rows, these also carry a log domain: the same text under the "Gtk" domain must not
// save.
struct GlibReport {
    const char* name;
    const char* domain;
    GLogLevelFlags level;
    const char* text;
    bool saves;
};

void PrintTo(const GlibReport& row, std::ostream* out)
{
    *out << row.name;
}

void Log(const char* domain, GLogLevelFlags level, const char* text)
{
    // Passing the text as an argument to "%s" keeps any '%' in it from being read as a format
    // directive.
    g_log_structured(domain, level, "MESSAGE", "%s", text);
}

class GlibReportTest : public testing::TestWithParam<GlibReport> {};

TEST_P(GlibReportTest, SavesOnALostDisplayOnly)
{
    const GlibReport& row = GetParam();
    int saves = 0;
    {
        const vantrel::SaveOnDisplayLoss saveOnDisplayLoss([&saves] { ++saves; });
        // Unlike the Qt table, the X11 row here expects a save even though it is logged at debug
        // level.
        Log(row.domain, row.level, row.text);
    }
    EXPECT_EQ(saves, row.saves ? 1 : 0);
}

// What GTK 3's Wayland and X11 back ends log as they give up the display.
const GlibReport kGlibReports[] = {
    {"wayland_read", "Gdk", G_LOG_LEVEL_MESSAGE, "Error reading events from display: Broken pipe", true},
    {"wayland_dispatch", "Gdk", G_LOG_LEVEL_MESSAGE, "Error 32 (Broken pipe) dispatching to Wayland display.", true},
    {"wayland_flush", "Gdk", G_LOG_LEVEL_MESSAGE, "Error flushing display: Broken pipe", true},
    {"wayland_lost", "Gdk", G_LOG_LEVEL_MESSAGE, "Lost connection to Wayland compositor.", true},
    {"x11_io_error_at_debug_level", "Gdk", G_LOG_LEVEL_DEBUG,
     "vantrel: Fatal IO error 11 (Resource temporarily unavailable) on X server :0.", true},
    {"another_gdk_message", "Gdk", G_LOG_LEVEL_MESSAGE, "error reading selection buffer: Broken pipe", false},
    {"another_domain", "Gtk", G_LOG_LEVEL_MESSAGE, "Error reading events from display: Broken pipe", false},
};

// Instances are named after their rows, as for the Qt table.
INSTANTIATE_TEST_SUITE_P(Messages, GlibReportTest, testing::ValuesIn(kGlibReports),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt and GTK both see the loss, from different threads; the save runs once,
// and never after its owner is gone.
TEST(SaveOnDisplayLossTest, SavesOnceWhoeverReportsAndNothingOnceGone)
{
    int saves = 0;
    {
        const vantrel::SaveOnDisplayLoss saveOnDisplayLoss([&saves] { ++saves; });
        Log("Gdk", G_LOG_LEVEL_MESSAGE, "Error reading events from display: Broken pipe");
        // The second report of the same loss must not run the save again, so the count stays at 1.
        QMessageLogger().warning("The Wayland connection broke. Did the Wayland compositor die?");
        EXPECT_EQ(saves, 1);
    }
    // Logged after the watcher is destroyed, this report must not reach the callback, whose
    // captured `saves` would otherwise be counted again.
    Log("Gdk", G_LOG_LEVEL_MESSAGE, "Error reading events from display: Broken pipe");
    EXPECT_EQ(saves, 1);
}

#endif

}  // namespace
