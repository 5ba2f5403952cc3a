// Where the main window keeps the prices, decided at start-up from what lies
// beside the executable: the load and the save of one run, and the load of
// the next, all use the same file. Beside the executable where its folder can
// hold the file; otherwise in the user's data folder, made when first needed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileRights.h"
#include "Keepers.h"
#include "ValuesFolderTest.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "windows/fmMain.h"

using namespace testing_support;

namespace {

std::string Octal(mode_t mode)
{
    std::ostringstream text;
    text << std::oct << (mode & 07777);
    return text.str();
}

// Whatever lies at a path, as the tests compare it before and after a run.
std::string Describe(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status{};
    if (lstat(native.constData(), &status) != 0)
        return "nothing";
    if (S_ISLNK(status.st_mode))
        return "link to " + QFileInfo(path).symLinkTarget().toStdString();
    if (S_ISDIR(status.st_mode))
        return "folder of mode " + Octal(status.st_mode);
    if (S_ISFIFO(status.st_mode))
        return "pipe";
    return "file of mode " + Octal(status.st_mode) + ": " + ReadAll(path).toHex().toStdString();
}

enum class Kept {
    Beside,           // loaded from and saved to the file beside the executable
    LeftAloneBeside,  // beside the executable, neither loaded nor replaced
    InUserDataFolder  // the file beside is left as it was
};

struct LocationCase {
    const char* name;
    mode_t folderMode;
    // Puts what lies beside the executable, given the values file's path.
    std::function<void(const QString& valuesFile)> place;
    Kept kept;
    bool executableIsTheValuesFile = false;
};

void PrintTo(const LocationCase& row, std::ostream* out)
{
    *out << row.name;
}

class ValuesFileLocationTest : public ValuesFolderTest, public testing::WithParamInterface<LocationCase> {
protected:
    void SetUp() override
    {
        ValuesFolderTest::SetUp();
        ASSERT_TRUE(QDir(rootFolder()).mkdir(QStringLiteral("data")));
        ASSERT_TRUE(SetRights(QDir(rootFolder()).filePath(QStringLiteral("data")), 0755));
    }

    QString executable() const
    {
        return GetParam().executableIsTheValuesFile ? valuesFile() : folder() + QStringLiteral("/vantrel");
    }
    // Not there before the first save.
    QString dataFolder() const { return QDir(rootFolder()).filePath(QStringLiteral("data/Vantrel")); }
    QString dataFile() const { return dataFolder() + QStringLiteral("/vantrel.dat"); }

    // One run with an ordinary user's rights: start, Add "7", close.
    // Returns the prices it loaded.
    vantrel::Prices Run()
    {
        OrdinaryUser user;
        auto form = std::make_unique<TForm1>(KeeperFor(executable(), dataFolder()));
        const vantrel::Prices loaded = form->Prices();
        form->JvDotNetEdit1->setText(QStringLiteral("7"));
        form->JvNavPanelButton3Click(form->JvNavPanelButton3);
        form.reset();
        return loaded;
    }
};

TEST_P(ValuesFileLocationTest, LoadAndSaveUseTheSameFile)
{
    const LocationCase& row = GetParam();
    {
        OrdinaryUser user;
        row.place(valuesFile());
    }
    const std::string beside = Describe(valuesFile());
    ASSERT_TRUE(SetRights(folder(), row.folderMode));

    const vantrel::Prices firstLoad = Run();
    const vantrel::Prices secondLoad = Run();

    switch (row.kept) {
    case Kept::Beside: {
        const vantrel::Prices stored = beside == "nothing" ? vantrel::Prices{} : kOld;
        EXPECT_EQ(firstLoad, stored);
        EXPECT_EQ(secondLoad, AfterAddingSeven(stored));
        EXPECT_EQ(ReadAll(valuesFile()), Bytes(AfterAddingSeven(AfterAddingSeven(stored))));
        EXPECT_FALSE(QFileInfo::exists(dataFolder()));
        break;
    }
    case Kept::LeftAloneBeside:
        EXPECT_EQ(firstLoad, vantrel::Prices{});
        EXPECT_EQ(secondLoad, vantrel::Prices{});
        EXPECT_EQ(Describe(valuesFile()), beside);
        EXPECT_FALSE(QFileInfo::exists(dataFolder()));
        break;
    case Kept::InUserDataFolder:
        EXPECT_EQ(firstLoad, vantrel::Prices{});
        EXPECT_EQ(secondLoad, AfterAddingSeven({}));
        EXPECT_EQ(ReadAll(dataFile()), Bytes(AfterAddingSeven(AfterAddingSeven({}))));
        EXPECT_EQ(Describe(valuesFile()), beside);
        EXPECT_EQ(Describe(dataFolder()), "folder of mode 700") << "the data folder is the user's alone";
        break;
    }
    const QStringList expectedEntries = row.executableIsTheValuesFile || beside != "nothing"
                                            ? QStringList{QStringLiteral("vantrel.dat")}
                                            : QStringList{};
    if (row.kept != Kept::Beside)
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  expectedEntries)
            << "nothing may be left beside the executable";
}

std::function<void(const QString&)> OldFile(mode_t mode)
{
    return [mode](const QString& path) {
        ASSERT_TRUE(WriteAll(path, Bytes(kOld)));
        ASSERT_TRUE(SetRights(path, mode));
    };
}

void Nothing(const QString&) {}

void AFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkdir(path));
}

void APipe(const QString& path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
}

void TheProgram(const QString& path)
{
    ASSERT_TRUE(WriteAll(path, QByteArray("\x7F"
                                          "ELF, the program itself")));
    ASSERT_TRUE(SetRights(path, 0755));
}

// 0464: the owner (the user the program runs as) may only read, the group
// may write: a file that others may write but this user may not.
constexpr mode_t kOthersMayWrite = 0464;

const LocationCase kLocationCases[] = {
    {"WritableFolder_NoFile", 0755, Nothing, Kept::Beside},
    {"WritableFolder_File", 0755, OldFile(0644), Kept::Beside},
    {"WritableFolder_ReadOnlyFile", 0755, OldFile(0444), Kept::LeftAloneBeside},
    {"WritableFolder_WriteOnlyFile", 0755, OldFile(0200), Kept::LeftAloneBeside},
    {"WritableFolder_FileOthersMayWrite", 0755, OldFile(kOthersMayWrite), Kept::InUserDataFolder},
    {"WritableFolder_FolderOfThatName", 0755, AFolder, Kept::LeftAloneBeside},
    {"WritableFolder_PipeOfThatName", 0755, APipe, Kept::LeftAloneBeside},
    {"ReadOnlyFolder_NoFile", 0555, Nothing, Kept::InUserDataFolder},
    {"ReadOnlyFolder_File", 0555, OldFile(0644), Kept::Beside},
    {"ReadOnlyFolder_ReadOnlyFile", 0555, OldFile(0444), Kept::LeftAloneBeside},
    {"ReadOnlyFolder_FileOthersMayWrite", 0555, OldFile(kOthersMayWrite), Kept::InUserDataFolder},
    {"ReadOnlyFolder_FolderOfThatName", 0555, AFolder, Kept::InUserDataFolder},
    {"ReadOnlyFolder_PipeOfThatName", 0555, APipe, Kept::InUserDataFolder},
    {"TheExecutableItself", 0755, TheProgram, Kept::InUserDataFolder, true},
};

INSTANTIATE_TEST_SUITE_P(Beside, ValuesFileLocationTest, testing::ValuesIn(kLocationCases),
                         [](const testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

}  // namespace
