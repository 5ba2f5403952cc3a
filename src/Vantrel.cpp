#include <QApplication>

#include "FontConfiguration.h"
#include "Fonts.h"
#include "ProcessSignals.h"
#include "ProgramIdentity.h"
#include "ToolkitTranslations.h"
#include "fmAbout.h"
#include "fmHelp.h"
#include "fmMain.h"

int main(int argc, char* argv[])
{
    vantrel::UseOwnFontConfiguration();
    QApplication application(argc, argv);
    // A request to end from the system (logout, shutdown, kill) closes the
    // windows as their close boxes do, so the prices are saved.
    vantrel::ProcessSignals processSignals;
    QObject::connect(&processSignals, &vantrel::ProcessSignals::endRequested, &QApplication::closeAllWindows);
    vantrel::ApplyProgramIdentity();
    vantrel::LoadApplicationFonts();
    vantrel::LoadToolkitTranslations();

    // The main window comes first and loads the stored prices while it is
    // being created; the information windows follow, hidden, and are shown
    // over it. They go in reverse order of creation, the main window last,
    // saving the prices as it goes.
    TForm1 Form1;
    TfmAbout fmAbout(&Form1);
    TfmHelp fmHelp(&Form1);
    Form1.setInformationWindows(&fmAbout, &fmHelp);

    Form1.show();
    Form1.activateWindow();
    return application.exec();
}
