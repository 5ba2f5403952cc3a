// The widget tests' main: one QApplication for all of them (on the offscreen
// platform unless told otherwise), the program's font configuration and
// bundled fonts, and a watchdog that fails a test which leaves a modal window
// open instead of letting it hang. A run that selects no test fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "SelectedTests.h"
#include "platform/BundledFaces.h"
#include "platform/FontConfiguration.h"
#include "widgets/Fonts.h"

namespace {

// A modal window that is still open one tick after it was first seen was
// expected by nobody: tests that open one deal with it at once.
void WatchForForgottenModalWindows(QTimer& timer)
{
    static QPointer<QWidget> seen;
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal == seen) {
            ADD_FAILURE() << "an unexpected modal window stayed open: \"" << modal->windowTitle().toStdString() << "\"";
            modal->close();
            seen = nullptr;
            return;
        }
        seen = modal;
    });
    timer.start(1000);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    vantrel::UseOwnFontConfiguration();
    QApplication application(argc, argv);
    // Whatever a window under test saves in the user's data folder stays out
    // of the real one.
    QStandardPaths::setTestModeEnabled(true);
    vantrel::RegisterBundledFaces();
    vantrel::SetDefaultWindowFont();
    QTimer watchdog;
    WatchForForgottenModalWindows(watchdog);
    return testing_support::RunSelectedTests();
}
