#include <memory>
#include <utility>

#include <QApplication>

#include "platform/BundledFaces.h"
#include "platform/FontConfiguration.h"
#include "platform/ProcessSignals.h"
#include "platform/SessionEnd.h"
#include "platform/SessionSave.h"
#include "platform/StandardStreams.h"
#include "platform/values/ValuesStore.h"
#include "widgets/Fonts.h"
#include "windows/ProgramIdentity.h"
#include "windows/ToolkitTranslations.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"
#include "windows/fmMain.h"

// Where this build keeps the prices (ValuesRule, chosen by CMake): a copy
// installed for every user (by the package) in each user's data folder, the
// super-user's too; a copy run from its own folder beside itself where it
// can; the Windows program beside itself only in a folder of the user's own.
constexpr auto kValuesRule = vantrel::ValuesRule::VANTREL_VALUES_RULE;

int main(int argc, char* argv[])
{
    vantrel::OpenMissingStandardStreams();
    vantrel::UseOwnFontConfiguration();
    QApplication application(argc, argv);
    // Made first, so that a request to end from the system (logout,
    // shutdown, kill, the terminal) is kept until the window can take it.
    vantrel::ProcessSignals processSignals;
    vantrel::ApplyProgramNames();
    vantrel::RegisterBundledFaces();
    vantrel::SetDefaultWindowFont();
    vantrel::LoadToolkitTranslations();

    // Where the prices live is decided here, once, before any window: the
    // folder is held from now to the end of the run.
    vantrel::PricesKeeper prices = vantrel::KeepPrices(vantrel::RunningExecutablePath(), vantrel::UserDataFolderPath(),
                                                       kValuesRule);
    // The main window comes first and loads the stored prices while it is
    // being created. The information windows are made when first opened,
    // hidden until then, and shown over it; declared after it, they go
    // before it, and the main window goes last, saving the prices as it goes.
    TForm1 Form1(std::move(prices));
    // A request to end ends the run whatever box is up: the prices are saved
    // once more below, and a loss is told and shows in the exit status.
    QObject::connect(&processSignals, &vantrel::ProcessSignals::endRequested, &Form1, &TForm1::endRun);
    // Its native window exists by now (it was placed on the screen), and
    // takes the icon once, before it is shown.
    vantrel::ApplyWindowIcon();
    std::unique_ptr<TfmAbout> fmAbout;
    std::unique_ptr<TfmHelp> fmHelp;
    Form1.setInformationWindows(
        [&] {
            if (!fmAbout)
                fmAbout = std::make_unique<TfmAbout>(&Form1);
            return fmAbout.get();
        },
        [&] {
            if (!fmHelp)
                fmHelp = std::make_unique<TfmHelp>(&Form1);
            return fmHelp.get();
        });
    // A lost display ends the program as the close box does: the prices
    // are saved, though Qt ends the process without destroying a window.
    const vantrel::SaveOnDisplayLoss saveOnDisplayLoss([&Form1] { Form1.SaveValues(); });
    // A session's end that may end the process without a window destroyed
    // asks first: the prices are saved when asked.
    vantrel::SaveWhenSessionAsks(&Form1, [&Form1] { Form1.SaveValues(); });

    Form1.show();
    Form1.activateWindow();
    application.exec();
    // Saved here rather than as the window goes, so that a loss is known
    // before the exit status is.
    Form1.SaveValues();
    return Form1.pricesLost() ? 1 : 0;
}
