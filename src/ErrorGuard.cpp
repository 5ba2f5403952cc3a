#include "ErrorGuard.h"

#include <exception>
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

SaveFailureChoice AskInABox(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* tryAgain = box.addButton(QStringLiteral("Try again"), QMessageBox::AcceptRole);
    QPushButton* closeWithoutSaving = box.addButton(QStringLiteral("Close without saving"),
                                                    QMessageBox::DestructiveRole);
    // The box takes its close box and Escape only with a button to stand
    // for them; this one is never shown.
    QPushButton* dismissed = box.addButton(QMessageBox::Cancel);
    dismissed->hide();
    box.setEscapeButton(dismissed);
    box.setDefaultButton(tryAgain);
    box.exec();
    if (box.clickedButton() == closeWithoutSaving)
        return SaveFailureChoice::CloseWithoutSaving;
    return box.clickedButton() == tryAgain ? SaveFailureChoice::TryAgain : SaveFailureChoice::Dismissed;
}

}  // namespace

SaveFailureAsker SetSaveFailureAsker(SaveFailureAsker asker)
{
    return std::exchange(InstalledAsker(), std::move(asker));
}

SaveFailureChoice AskAfterFailedSave(QWidget* owner, std::string_view message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = QString::fromStdString(ErrorBoxText(message));
    if (const SaveFailureAsker& asker = InstalledAsker())
        return asker(text);
    return AskInABox(owner, text);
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
    } catch (const std::exception& error) {
        ReportError(owner, error.what());
    } catch (...) {
        ReportError(owner, {});
    }
}

}  // namespace vantrel
