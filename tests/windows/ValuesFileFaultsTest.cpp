// The values file disturbed while the program runs: removed, replaced by a
// folder, its folder or the file made read-only, a full disk, a second copy
// of the program on the same file, and the process killed. Whatever happens,
// the file ends up holding either the old 80 bytes or the new ones, and no
// temporary file stays behind.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <ostream>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "FileRights.h"
#include "Keepers.h"
#include "ProcessWaits.h"
#include "ValuesFolderTest.h"
#include "core/ValuesFile.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "windows/fmMain.h"

using namespace testing_support;

namespace {

const vantrel::Prices kAfterAddingSeven = AfterAddingSeven(kOld);

class ValuesFileFaultsTest : public ValuesFolderTest {
protected:
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A values file of the old prices, owned by the user the saves run as.
    void PlaceOldFile(const QByteArray& bytes = Bytes(kOld))
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(valuesFile(), bytes));
        ASSERT_TRUE(SetRights(valuesFile(), 0644));
    }

    // A running copy of the program: the window exists and has loaded, as
    // the user who owns the file (another account's file is not loaded).
    std::unique_ptr<TForm1> Start() const
    {
        OrdinaryUser user;
        return std::make_unique<TForm1>(KeeperFor(executable()));
    }

    static void Add(TForm1& form, const QString& text)
    {
        form.JvDotNetEdit1->setText(text);
        form.JvNavPanelButton3Click(form.JvNavPanelButton3);
    }

    // The end of a copy: destroying its window saves, with an ordinary
    // user's rights so that permissions count.
    static void Stop(std::unique_ptr<TForm1>& form)
    {
        OrdinaryUser user;
        form.reset();
    }
};

// --- Disturbed between the load and the save ---------------------------------

enum class Outcome { NewValues, OldValues, FolderUntouched, NoFile };

struct Disturbance {
    const char* name;
    std::function<void(const QString& file, const QString& folder)> apply;
    Outcome outcome;
};

void PrintTo(const Disturbance& row, std::ostream* out)
{
    *out << row.name;
}

class DisturbedValuesFileTest : public ValuesFileFaultsTest, public testing::WithParamInterface<Disturbance> {};

TEST_P(DisturbedValuesFileTest, TheSaveLeavesTheOldOrTheNewEightyBytesAndNoTemporaryFile)
{
    PlaceOldFile();
    std::unique_ptr<TForm1> form = Start();
    ASSERT_EQ(form->Prices(), kOld);
    Add(*form, QStringLiteral("7"));

    GetParam().apply(valuesFile(), folder());
    Stop(form);

    const QStringList expectedEntries = GetParam().outcome == Outcome::NoFile
                                            ? QStringList()
                                            : QStringList{QStringLiteral("vantrel.dat")};
    EXPECT_EQ(entries(), expectedEntries) << "nothing may be left beside the file";
    switch (GetParam().outcome) {
    case Outcome::NoFile: break;
    case Outcome::NewValues: EXPECT_EQ(ReadAll(valuesFile()), Bytes(kAfterAddingSeven)); break;
    case Outcome::OldValues: EXPECT_EQ(ReadAll(valuesFile()), Bytes(kOld)); break;
    case Outcome::FolderUntouched:
        EXPECT_TRUE(QFileInfo(valuesFile()).isDir());
        EXPECT_EQ(QDir(valuesFile()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kept")});
        EXPECT_EQ(ReadAll(valuesFile() + QStringLiteral("/kept")), QByteArray("kept"));
        break;
    }
}

const Disturbance kDisturbances[] = {
    {"Nothing", [](const QString&, const QString&) {}, Outcome::NewValues},
    {"FileRemoved", [](const QString& file, const QString&) { ASSERT_TRUE(QFile::remove(file)); }, Outcome::NewValues},
    {"FileReplacedByAFolder",
     [](const QString& file, const QString&) {
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QDir().mkdir(file));
         ASSERT_TRUE(WriteAll(file + QStringLiteral("/kept"), QByteArray("kept")));
         ASSERT_TRUE(SetRights(file, 0777));
     },
     Outcome::FolderUntouched},
    // No temporary file can be made there, so the file is written in place.
    {"FolderMadeReadOnly", [](const QString&, const QString& folder) { ASSERT_TRUE(SetRights(folder, 0555)); },
     Outcome::NewValues},
    {"FileRemovedAndFolderMadeReadOnly",
     [](const QString& file, const QString& folder) {
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(SetRights(folder, 0555));
     },
     Outcome::NoFile},
    {"FileMadeReadOnly", [](const QString& file, const QString&) { ASSERT_TRUE(SetRights(file, 0444)); },
     Outcome::OldValues},
    {"FileAndFolderMadeReadOnly",
     [](const QString& file, const QString& folder) {
         ASSERT_TRUE(SetRights(file, 0444));
         ASSERT_TRUE(SetRights(folder, 0555));
     },
     Outcome::OldValues},
};

INSTANTIATE_TEST_SUITE_P(WhileRunning, DisturbedValuesFileTest, testing::ValuesIn(kDisturbances),
                         [](const testing::TestParamInfo<Disturbance>& info) { return std::string(info.param.name); });

// The folder is held from the start: a folder renamed during the run (a file
// manager, an unpacked update) still gets the save, and one put in its place
// under its old name gets nothing.
TEST_F(ValuesFileFaultsTest, TheSaveGoesIntoTheFolderWhereverItWasMoved)
{
    if (kPortablePlatform)
        GTEST_SKIP() << "the portable store finds the folder by its path: Qt holds no folder open";
    PlaceOldFile();
    std::unique_ptr<TForm1> form = Start();
    Add(*form, QStringLiteral("7"));
    const QString moved = folder() + QStringLiteral(".moved");
    ASSERT_TRUE(QDir().rename(folder(), moved));
    ASSERT_TRUE(QDir().mkdir(folder()));
    ASSERT_TRUE(SetRights(folder(), 0777));
    Stop(form);
    EXPECT_EQ(ReadAll(moved + QStringLiteral("/vantrel.dat")), Bytes(kAfterAddingSeven));
    EXPECT_TRUE(entries().isEmpty()) << "nothing may go into the folder that took the old name";
    ASSERT_TRUE(QDir(moved).removeRecursively());
}

// --- Two copies of the program on one file -----------------------------------

struct EndingOrder {
    const char* name;
    bool firstStartedEndsLast;
};

void PrintTo(const EndingOrder& row, std::ostream* out)
{
    *out << row.name;
}

class TwoCopiesTest : public ValuesFileFaultsTest, public testing::WithParamInterface<EndingOrder> {};

TEST_P(TwoCopiesTest, EachLoadsTheSameFileAndTheOneThatEndsLastDecides)
{
    PlaceOldFile();
    std::unique_ptr<TForm1> first = Start();
    std::unique_ptr<TForm1> second = Start();
    EXPECT_EQ(first->Prices(), kOld);
    EXPECT_EQ(second->Prices(), kOld);
    Add(*first, QStringLiteral("1"));
    Add(*second, QStringLiteral("2"));
    const vantrel::Prices lastEndersPrices = GetParam().firstStartedEndsLast ? first->Prices() : second->Prices();
    ASSERT_NE(first->Prices(), second->Prices());

    if (GetParam().firstStartedEndsLast) {
        Stop(second);
        Stop(first);
    } else {
        Stop(first);
        Stop(second);
    }
    EXPECT_EQ(ReadAll(valuesFile()), Bytes(lastEndersPrices));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")});
}

const EndingOrder kEndingOrders[] = {{"FirstStartedEndsLast", true}, {"SecondStartedEndsLast", false}};

INSTANTIATE_TEST_SUITE_P(Orders, TwoCopiesTest, testing::ValuesIn(kEndingOrders),
                         [](const testing::TestParamInfo<EndingOrder>& info) { return std::string(info.param.name); });

// --- The real program killed --------------------------------------------------

#ifdef VANTREL_EXECUTABLE

// Waits until a process has opened the file and closed it again: the load.
bool WaitForClose(int watch, int timeoutMs)
{
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1)
        return false;
    alignas(inotify_event) char buffer[4096];
    return read(watch, buffer, sizeof buffer) > 0;
}

struct Kill {
    const char* name;
    int signal;
};

void PrintTo(const Kill& row, std::ostream* out)
{
    *out << row.name;
}

class KilledProgramTest : public ValuesFileFaultsTest, public testing::WithParamInterface<Kill> {};

// The old file is longer than a save would leave it, so any write shows.
TEST_P(KilledProgramTest, LeavesTheOldFileAsItWas)
{
    const QByteArray old = Bytes(kOld) + QByteArray("tail beyond the record");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_EXECUTABLE), executable()));
    ASSERT_TRUE(QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(WriteAll(valuesFile(), old));

    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(valuesFile()).constData(), IN_CLOSE), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(rootFolder());
    program.start(executable(), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool loaded = WaitForClose(watch, 20000);
    close(watch);
    ASSERT_TRUE(loaded) << "the program never loaded its values file";
    // Past the load and idle in the event loop.
    ASSERT_TRUE(testing_support::WaitUntilIdle(pid_t(program.processId()), std::chrono::seconds(20)))
        << program.readAll().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();

    ASSERT_EQ(kill(pid_t(program.processId()), GetParam().signal), 0);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadAll(valuesFile()), old);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("vantrel"), QStringLiteral("vantrel.dat")}));
}

const Kill kKills[] = {{"SIGKILL", SIGKILL}};

INSTANTIATE_TEST_SUITE_P(Signals, KilledProgramTest, testing::ValuesIn(kKills),
                         [](const testing::TestParamInfo<Kill>& info) { return std::string(info.param.name); });

#endif

}  // namespace
