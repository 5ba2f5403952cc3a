#include "windows/ErrorGuard.h"

#include <exception>
#include <new>
#include <utility>

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "core/Errors.h"

namespace vantrel {
namespace {

ErrorReporter& InstalledReporter()
{
    static ErrorReporter reporter;
    return reporter;
}

void ShowErrorBox(QWidget* owner, const QString& text)
{
    // Modal to the whole program, so that its other windows take no input
    // until OK. A window that is not on screen (still being created, or
    // already closed) cannot hold the box; it then stands alone.
    QWidget* parent = owner && owner->window()->isVisible() ? owner->window() : nullptr;
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    // The text can carry what the user typed; it is never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

SaveFailureAsker& InstalledAsker()
{
    static SaveFailureAsker asker;
    return asker;
}

SaveFailureChoice AskInABox(QWidget* owner, const QString& text, bool mayTryAgain)
{
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* tryAgain = mayTryAgain ? box.addButton(QStringLiteral("Try again"), QMessageBox::AcceptRole) : nullptr;
    QPushButton* closeWithoutSaving = box.addButton(QStringLiteral("Close without saving"),
                                                    QMessageBox::DestructiveRole);
    // The box takes its close box and Escape only with a button to stand
    // for them. Beside Try again it is never shown; without it, it is the
    // way back to the window, and the default, since closing loses the prices.
    QPushButton* dismissed = box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(dismissed);
    if (tryAgain) {
        dismissed->hide();
        box.setDefaultButton(tryAgain);
    } else {
        box.setDefaultButton(dismissed);
    }
    box.exec();
    if (box.clickedButton() == closeWithoutSaving)
        return SaveFailureChoice::CloseWithoutSaving;
    return tryAgain && box.clickedButton() == tryAgain ? SaveFailureChoice::TryAgain : SaveFailureChoice::Dismissed;
}

}  // namespace

SaveFailureAsker SetSaveFailureAsker(SaveFailureAsker asker)
{
    return std::exchange(InstalledAsker(), std::move(asker));
}

SaveFailureChoice AskAfterFailedSave(QWidget* owner, std::string_view message, bool mayTryAgain)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = QString::fromStdString(ErrorBoxText(message));
    if (const SaveFailureAsker& asker = InstalledAsker())
        return asker(text, mayTryAgain);
    return AskInABox(owner, text, mayTryAgain);
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(InstalledReporter(), std::move(reporter));
}

void ReportError(QWidget* owner, std::string_view message) noexcept
{
    try {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        const QString text = QString::fromStdString(ErrorBoxText(message));
        if (const ErrorReporter& reporter = InstalledReporter())
            reporter(text);
        else
            ShowErrorBox(owner, text);
    } catch (...) {
        // Reporting is the last resort; a failure here has nowhere to go.
    }
}

void RunGuarded(QWidget* owner, const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        ReportError(owner, kOutOfMemoryText);
    } catch (const std::exception& error) {
        ReportError(owner, error.what());
    } catch (...) {
        ReportError(owner, {});
    }
}

}  // namespace vantrel
