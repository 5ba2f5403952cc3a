#pragma once

// The program's general error handler. Qt must never see an exception leave
// an event handler, so every handler of the windows runs its body through
// RunGuarded: an error that escapes is reported in one message box and the
// rest of that handler is skipped; the program goes on.

#include <functional>
#include <string_view>

#include <QString>

class QWidget;

#include "windows/ProgramIdentity.h"

namespace vantrel {

// Shows an error's text, already ending as the box shows it. The default one
// is a modal box with the stop icon and a single OK button.
using ErrorReporter = std::function<void(const QString& text)>;

// Replaces the reporter and returns the previous one; an empty function
// restores the message box. Tests install a recorder.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Cancels any mouse capture and reports the message through the reporter,
// with "." appended where the box's rule asks for it. The box belongs to
// `owner`, the window whose handler failed, while that is on screen, and
// stands alone otherwise.
void ReportError(QWidget* owner, std::string_view message) noexcept;

// What the user chose in the box of a save that failed at the close box.
enum class SaveFailureChoice {
    TryAgain,
    CloseWithoutSaving,
    Dismissed,  // back to the window: its button, the window manager's close or Escape
};
// Given the box's text and whether it offers Try again.
using SaveFailureAsker = std::function<SaveFailureChoice(const QString& text, bool mayTryAgain)>;

// Replaces the box of a failed save, as SetErrorReporter does the error box.
SaveFailureAsker SetSaveFailureAsker(SaveFailureAsker asker);

// Tells the user that the save failed, with the box's rule for the text's
// end, and asks what now: a box with the stop icon, "Try again" (where trying
// again may help) and "Close without saving", over `owner`. Without Try
// again, the box has a "Cancel" button back to the window instead.
SaveFailureChoice AskAfterFailedSave(QWidget* owner, std::string_view message, bool mayTryAgain);

// Runs the body, a handler of `owner`; an exception that leaves it is
// reported and goes no further. Memory run out is told in plain words
// (kOutOfMemoryText), never in the library's.
void RunGuarded(QWidget* owner, const std::function<void()>& body) noexcept;

// The same for a body that gives a decision: where an exception leaves it,
// `failed` is the decision, so that a handler can fail closed.
template <typename Result, typename Body>
Result RunGuarded(QWidget* owner, Result failed, Body&& body) noexcept
{
    Result result = failed;
    RunGuarded(owner, [&] { result = body(); });
    return result;
}

}  // namespace vantrel
