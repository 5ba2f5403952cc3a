// The values file on a real file system, through the keeper of a program in
// a test's folder that has no data folder: what a save leaves behind when it
// succeeds and when it cannot, and what a load takes in.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileRights.h"
#include "Keepers.h"
#include "ValuesFolderTest.h"
#include "core/ValuesFile.h"
#include "platform/values/ValuesStore.h"

using namespace testing_support;

namespace {

const vantrel::Prices kNew = {
    1.25, -0.0, 1e300, 4.75, 0.0, 6, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
    9,    10};

class ValuesStoreTest : public ValuesFolderTest {
protected:
    QString path() const { return valuesFile(); }
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // An existing values file holding the old prices.
    void PlaceOldFile(mode_t mode = 0644)
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(path(), Bytes(kOld)));
        ASSERT_TRUE(SetRights(path(), mode));
    }

    // The keeper as a run of the program in the test's folder holds it.
    vantrel::PricesKeeper Keeper() const { return KeeperBesideOnly(executable()); }

    bool Save(const vantrel::Prices& prices)
    {
        OrdinaryUser user;
        return Keeper().save(prices).problem == vantrel::ValuesProblem::None;
    }
};

TEST_F(ValuesStoreTest, SaveThenLoadGivesTheValuesBackBitForBit)
{
    vantrel::Prices prices = kNew;
    std::uint64_t nanBits = 0x7FF8'0000'DEAD'BEEFull;  // a quiet NaN with a payload
    std::memcpy(&prices[4], &nanBits, sizeof nanBits);
    ASSERT_TRUE(Save(prices));
    EXPECT_EQ(ReadAll(path()), Bytes(prices));

    vantrel::Prices loaded{};
    OrdinaryUser user;
    ASSERT_TRUE(Keeper().load(loaded));
    EXPECT_EQ(Bytes(loaded), Bytes(prices));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")});
}

TEST_F(ValuesStoreTest, SaveReplacesALongerFileByExactlyEightyBytes)
{
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(path(), QByteArray(200, 'x')));
    }
    ASSERT_TRUE(Save(kNew));
    EXPECT_EQ(ReadAll(path()), Bytes(kNew));
}

TEST_F(ValuesStoreTest, SaveKeepsTheFilesPermissions)
{
    PlaceOldFile(0640);
    ASSERT_TRUE(Save(kNew));
    EXPECT_EQ(ReadAll(path()), Bytes(kNew));
    EXPECT_EQ(QFileInfo(path()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
}

TEST_F(ValuesStoreTest, SaveThroughASymbolicLinkWritesItsTarget)
{
    const QString target = folder() + QStringLiteral("/kept-elsewhere.dat");
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(target, Bytes(kOld)));
        ASSERT_TRUE(QFile::link(target, path()));
    }
    ASSERT_TRUE(Save(kNew));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), target);
    EXPECT_EQ(ReadAll(target), Bytes(kNew));
}

TEST_F(ValuesStoreTest, SaveLeavesAReadOnlyFileUntouched)
{
    PlaceOldFile(0444);
    EXPECT_FALSE(Save(kNew));
    EXPECT_EQ(ReadAll(path()), Bytes(kOld));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")});
}

TEST_F(ValuesStoreTest, SaveLeavesAFolderOfThatNameUntouched)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("vantrel.dat")));
    ASSERT_TRUE(SetRights(path(), 0777));
    EXPECT_FALSE(Keeper().hasFile());
    EXPECT_FALSE(Save(kNew));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(QDir(path()).isEmpty());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")});
}

TEST_F(ValuesStoreTest, SaveIntoAnUnwritableFolderCreatesNothing)
{
    ASSERT_TRUE(SetRights(folder(), 0555));
    EXPECT_FALSE(Save(kNew));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ValuesStoreTest, SaveWritesInPlaceWhereTheFolderTakesNoTemporaryFile)
{
    PlaceOldFile(0644);
    ASSERT_TRUE(SetRights(folder(), 0555));
    EXPECT_TRUE(Save(kNew));
    EXPECT_EQ(ReadAll(path()), Bytes(kNew));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")});
}

// A disk that takes no more bytes: in a child process whose file-size limit
// is zero every write fails (EFBIG), as on a full disk.
TEST_F(ValuesStoreTest, AFailingWriteKeepsThePreviousValues)
{
    PlaceOldFile(0644);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit noBytes{0, 0};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &noBytes) != 0)
            _exit(2);
        _exit(Save(kNew) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the save should have reported its failure";
    EXPECT_EQ(ReadAll(path()), Bytes(kOld));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")}) << "no temporary file may be left behind";
}

// A full disk where the folder takes no temporary file: the in-place write
// fails (in a child with a file-size limit, a write beyond it fails with
// EFBIG), at once or after half the record, and the old file must come
// through whole: neither emptied nor new bytes followed by old ones.
TEST_F(ValuesStoreTest, AFailingInPlaceWriteKeepsTheOldFile)
{
    for (const rlim_t limit : {rlim_t{0}, rlim_t{40}}) {
        for (const QByteArray& old : {Bytes(kOld), Bytes(kOld) + QByteArray(40, '\x7F'), Bytes(kOld).left(20)}) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << ", old file of " << old.size() << " bytes");
            {
                OrdinaryUser user;
                ASSERT_TRUE(WriteAll(path(), old));
            }
            ASSERT_TRUE(SetRights(folder(), 0555));
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                const rlimit bytes{limit, limit};
                std::signal(SIGXFSZ, SIG_IGN);
                if (setrlimit(RLIMIT_FSIZE, &bytes) != 0)
                    _exit(2);
                OrdinaryUser user;
                _exit(Keeper().save(kNew).problem == vantrel::ValuesProblem::None ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1) << "the save should have reported its failure";
            EXPECT_EQ(ReadAll(path()), old);
            EXPECT_EQ(entries(), QStringList{QStringLiteral("vantrel.dat")});
            ASSERT_TRUE(SetRights(folder(), 0755));
        }
    }
}

// Where a file system takes no unnamed file, a save cut short leaves its
// temporary file behind; the next save clears the program's own old ones on
// the disk and nothing else.
TEST_F(ValuesStoreTest, ASaveClearsOnlyItsOwnOldLeftovers)
{
    if (kPortablePlatform)
        GTEST_SKIP() << "the portable store's temporary files are Qt's own";
    const struct {
        const char* name;
        int ageSeconds;
        QByteArray bytes;
        bool cleared;
    } cases[] = {
        {"vantrel.dat.saving-Old001", 3600, Bytes(kOld), true},
        {"vantrel.dat.saving-zzzzzz", 3600, QByteArray(), true},
        {"vantrel.dat.saving-New001", 0, Bytes(kOld), false},
        {"vantrel.dat.saving-Big001", 3600, Bytes(kOld) + "x", false},
        {"vantrel.dat.saving-Old01", 3600, Bytes(kOld), false},
        {"vantrel.dat.backup", 3600, Bytes(kOld), false},
    };
    PlaceOldFile(0644);
    {
        OrdinaryUser user;
        for (const auto& row : cases) {
            QFile file(QDir(folder()).filePath(QString::fromLatin1(row.name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                        && file.write(row.bytes) == row.bytes.size())
                << row.name;
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-row.ageSeconds),
                                         QFileDevice::FileModificationTime))
                << row.name;
        }
    }
    ASSERT_TRUE(Save(kNew));
    EXPECT_EQ(ReadAll(path()), Bytes(kNew));
    for (const auto& row : cases)
        EXPECT_EQ(!entries().contains(QString::fromLatin1(row.name)), row.cleared) << row.name;
}

// Written in place, a longer file still ends up exactly 80 bytes long.
TEST_F(ValuesStoreTest, AnInPlaceSaveCutsALongerFileToEightyBytes)
{
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(path(), QByteArray(200, 'x')));
    }
    ASSERT_TRUE(SetRights(folder(), 0555));
    {
        OrdinaryUser user;
        EXPECT_EQ(Keeper().save(kOld).problem, vantrel::ValuesProblem::None);
    }
    EXPECT_EQ(ReadAll(path()), Bytes(kOld));
}

TEST_F(ValuesStoreTest, LoadTakesAShortFileAndLeavesTheMissingBytesZero)
{
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(path(), Bytes(kOld).left(20)));
    }
    vantrel::Prices loaded{};
    OrdinaryUser user;
    ASSERT_TRUE(Keeper().load(loaded));
    QByteArray expected = Bytes(kOld).left(20);
    expected.append(60, '\0');
    EXPECT_EQ(Bytes(loaded), expected);
}

TEST_F(ValuesStoreTest, LoadReadsOnlyTheFirstEightyBytes)
{
    {
        OrdinaryUser user;
        ASSERT_TRUE(WriteAll(path(), Bytes(kOld) + QByteArray(40, '\x7F')));
    }
    vantrel::Prices loaded{};
    OrdinaryUser user;
    ASSERT_TRUE(Keeper().load(loaded));
    EXPECT_EQ(Bytes(loaded), Bytes(kOld));
}

TEST_F(ValuesStoreTest, LoadNeitherReadsNorCreatesWhatItCannotOpen)
{
    PlaceOldFile(0444);
    vantrel::Prices loaded{};
    {
        OrdinaryUser user;
        EXPECT_TRUE(Keeper().hasFile());
        EXPECT_FALSE(Keeper().load(loaded));
    }
    EXPECT_EQ(Bytes(loaded), Bytes(vantrel::Prices{}));

    const QString missing = folder() + QStringLiteral("/missing.dat");
    const vantrel::PricesKeeper keeper = KeeperBesideOnly(folder() + QStringLiteral("/missing"));
    EXPECT_FALSE(keeper.hasFile());
    EXPECT_FALSE(keeper.load(loaded));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Permissions bind the super-user too: a file nobody may write is neither
// loaded nor replaced, whoever runs the program.
TEST_F(ValuesStoreTest, AReadOnlyFileIsLeftAloneWhoeverRunsTheProgram)
{
    PlaceOldFile(0444);
    vantrel::Prices loaded{};
    EXPECT_FALSE(Keeper().load(loaded));
    EXPECT_EQ(Bytes(loaded), Bytes(vantrel::Prices{}));
    EXPECT_EQ(Keeper().save(kNew).problem, vantrel::ValuesProblem::ReadOnly);
    EXPECT_EQ(ReadAll(path()), Bytes(kOld));
    EXPECT_EQ(QFileInfo(path()).permissions() & 0x7077, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A run with raised rights must not leave the user a file they can no
// longer write, nor take prices another account chose. In the user's folder
// (sudo beside the user's copy) the user's file is left as it was; in a
// folder of root's alone it goes aside, whole and still the user's, and the
// save makes a new file of root's.
TEST_F(ValuesStoreTest, ASaveByTheSuperUserLeavesAnotherAccountsFileWhole)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the super-user can give a file to another account";
    if (kPortablePlatform)
        GTEST_SKIP() << "the portable store judges no file's owner";
    const QByteArray native = QFile::encodeName(path());
    const QString aside = path() + QStringLiteral(".made-by-uid-%1").arg(testing_support::kNobody);
    for (const bool rootsFolder : {false, true}) {
        SCOPED_TRACE(rootsFolder ? "in a folder of root's" : "in the user's folder");
        PlaceOldFile(0640);
        if (rootsFolder)
            ASSERT_EQ(chown(QFile::encodeName(folder()).constData(), 0, 0), 0);
        const vantrel::PricesKeeper keeper = Keeper();
        vantrel::Prices loaded{};
        EXPECT_FALSE(keeper.load(loaded)) << "its prices are not loaded";
        EXPECT_EQ(keeper.save(kNew).problem,
                  rootsFolder ? vantrel::ValuesProblem::None : vantrel::ValuesProblem::CannotUse);
        const QString users = rootsFolder ? aside : path();
        EXPECT_EQ(ReadAll(users), Bytes(kOld));
        struct stat kept{};
        ASSERT_EQ(stat(QFile::encodeName(users).constData(), &kept), 0);
        EXPECT_EQ(kept.st_uid, testing_support::kNobody);
        EXPECT_EQ(kept.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(ReadAll(path()), Bytes(kNew));
    struct stat saved{};
    ASSERT_EQ(stat(native.constData(), &saved), 0);
    EXPECT_EQ(saved.st_uid, 0u);
}

// A pipe or a device where the values file should be: reading it could wait
// for ever, and an atomic save would replace the node itself by a file.
struct SpecialFileCase {
    const char* name;
    bool throughLink;
};

class SpecialFileTest : public ValuesStoreTest, public testing::WithParamInterface<SpecialFileCase> {};

TEST_P(SpecialFileTest, IsNeitherReadNorReplaced)
{
    const QString node = GetParam().throughLink ? folder() + QStringLiteral("/elsewhere") : path();
    ASSERT_EQ(mkfifo(QFile::encodeName(node).constData(), 0666), 0);
    if (GetParam().throughLink)
        ASSERT_TRUE(QFile::link(node, path()));

    EXPECT_FALSE(Keeper().hasFile());
    EXPECT_EQ(Keeper().save(kNew).problem, vantrel::ValuesProblem::NotAFile);
    struct stat after{};
    ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_EQ(QFileInfo(path()).isSymLink(), GetParam().throughLink);
}

const SpecialFileCase kSpecialFiles[] = {{"Pipe", false}, {"LinkToAPipe", true}};

INSTANTIATE_TEST_SUITE_P(Nodes, SpecialFileTest, testing::ValuesIn(kSpecialFiles),
                         [](const testing::TestParamInfo<SpecialFileCase>& info) {
                             return std::string(info.param.name);
                         });

// The file system's bytes go through unchanged, also where they are no
// valid text (a folder named in Latin-1).
TEST(ValuesFilePathFor, ReplacesTheExecutablesExtension)
{
    using std::filesystem::path;
    EXPECT_EQ(vantrel::ValuesFilePathFor(path("/opt/tools/vantrel")), path("/opt/tools/vantrel.dat"));
    EXPECT_EQ(vantrel::ValuesFilePathFor(path("/opt/my.tools/calc.old.bin")), path("/opt/my.tools/calc.old.dat"));
    EXPECT_EQ(vantrel::ValuesFilePathFor(path("/opt/my.tools/calc")), path("/opt/my.tools/calc.dat"));
    EXPECT_EQ(vantrel::ValuesFilePathFor(path("/opt/caf\xE9.d/vantrel")).native(), "/opt/caf\xE9.d/vantrel.dat");
}

}  // namespace
