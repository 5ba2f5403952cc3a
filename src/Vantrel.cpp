#include <QApplication>

#include "FontConfiguration.h"
#include "Fonts.h"
#include "ProcessSignals.h"
#include "ProgramIdentity.h"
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
    LoadApplicationFonts();

    // The main window comes first and loads the stored prices while it is
    // being created; the information windows follow, hidden.
    auto* Form1 = new TForm1;
    auto* fmAbout = new TfmAbout;
    auto* fmHelp = new TfmHelp;
    Form1->setInformationWindows(fmAbout, fmHelp);

    Form1->show();
    Form1->activateWindow();
    const int result = application.exec();

    // In reverse order of creation; the main window saves the prices as it goes.
    delete fmHelp;
    delete fmAbout;
    delete Form1;
    return result;
}
