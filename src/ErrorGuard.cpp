#include "ErrorGuard.h"

#include <exception>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "Errors.h"

namespace vantrel {
namespace {

ErrorReporter& installedReporter()
{
    static ErrorReporter reporter;
    return reporter;
}

void ShowErrorBox(const QString& text)
{
    // Owned by the active window, so the program's other windows take no
    // input until OK; with no active window the box stands alone.
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The text can carry what the user typed; it is never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(installedReporter(), std::move(reporter));
}

void ReportError(std::string_view message) noexcept
{
    try {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        const QString text = QString::fromStdString(ErrorBoxText(message));
        if (const ErrorReporter& reporter = installedReporter())
            reporter(text);
        else
            ShowErrorBox(text);
    } catch (...) {
        // Reporting is the last resort; a failure here has nowhere to go.
    }
}

void RunGuarded(const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        ReportError(error.what());
    } catch (...) {
        ReportError({});
    }
}

}  // namespace vantrel
