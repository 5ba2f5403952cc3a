// What a save keeps of the file and the folder beyond their modes: the
// old file's extended attributes of the user's namespace, and the rights a
// folder's default access list gives a first file.

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <QFile>
#include <QProcess>
#include <QStringList>

#include "FileRights.h"
#include "Keepers.h"
#include "MissingTool.h"
#include "ValuesFolderTest.h"

using namespace testing_support;

namespace {

class ValuesFileAttributesTest : public ValuesFolderTest {};

// Sets the umask for the test's scope.
class Umask {
public:
    // `umask` returns the previous mask. It is kept here and put back by the destructor, so later
    // tests run with the process's former mask. Copying is deleted so that only one object
    // restores it.
    explicit Umask(mode_t mask) : previous_(umask(mask)) {}
    ~Umask() { umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    const mode_t previous_;
};

#ifdef __linux__
TEST_F(ValuesFileAttributesTest, TheNewFileTakesTheOldOnesUserAttributes)
{
    if (kPortablePlatform)
        GTEST_SKIP() << "Qt alone writes no extended attributes";
    // The running user's own file: another account's is never written.
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes(kOld)));
    const QByteArray path = QFile::encodeName(valuesFile());
    ASSERT_EQ(chmod(path.constData(), 0644), 0);
    const std::string tag = "trading desk";
    // A failing `setxattr` means this file system takes no user attributes, so the test skips
    // rather than fails.
    if (setxattr(path.constData(), "user.xdg.tags", tag.data(), tag.size(), 0) != 0)
        GTEST_SKIP() << "the file system here takes no user attributes";
    struct stat before{};
    ASSERT_EQ(stat(path.constData(), &before), 0);
    ASSERT_EQ(KeeperBesideOnly(executable()).save(AfterAddingSeven(kOld)).problem, vantrel::ValuesProblem::None);
    struct stat after{};
    ASSERT_EQ(stat(path.constData(), &after), 0);
    // A new inode shows the save replaced the file instead of writing in place, so the attribute
    // can only have survived by being copied to the new file.
    EXPECT_NE(after.st_ino, before.st_ino) << "the save should have put a new file in place";
    // 64 bytes is more than the 12-byte tag. `getxattr` returns the real length, and the resize
    // trims the buffer to it before comparing.
    std::string found(64, '\0');
    const ssize_t length = getxattr(path.constData(), "user.xdg.tags", found.data(), found.size());
    ASSERT_GE(length, 0) << "the attribute was lost";
    found.resize(std::size_t(length));
    EXPECT_EQ(found, tag);
    EXPECT_EQ(ReadAll(valuesFile()), Bytes(AfterAddingSeven(kOld)));
}

TEST_F(ValuesFileAttributesTest, AFirstFileUnderADefaultAccessListTakesItsRightsNotTheUmasks)
{
    if (kPortablePlatform)
        GTEST_SKIP() << "Qt alone sets no rights beyond the umask's";
    QProcess setfacl;
    // `-d -m` sets the folder's default access list (owner rw, group rw, others r), which a file
    // created in it inherits.
    setfacl.start(QStringLiteral("setfacl"),
                  {QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u::rw,g::rw,o::r"), folder()});
    // A `setfacl` that cannot start, crashes or exits non-zero all lead to a skip.
    if (!setfacl.waitForFinished() || setfacl.exitStatus() != QProcess::NormalExit || setfacl.exitCode() != 0)
        VANTREL_SKIP_FOR_MISSING_TOOL("no setfacl, or the file system here takes no access lists");
    {
        // With umask 077 alone a new file would get 0600. Under a default access list the umask is
        // not applied, so 0664 is expected below. The mask is restored when this block ends.
        const Umask mask(077);
        OrdinaryUser user;
        ASSERT_EQ(KeeperBesideOnly(executable()).save(kOld).problem, vantrel::ValuesProblem::None);
    }
    struct stat status{};
    ASSERT_EQ(stat(QFile::encodeName(valuesFile()).constData(), &status), 0);
    // `& 07777` drops the file-type bits, and `std::oct` prints a mismatched mode in octal.
    EXPECT_EQ(status.st_mode & 07777, 0664u) << std::oct << (status.st_mode & 07777);
    EXPECT_EQ(ReadAll(valuesFile()), Bytes(kOld));
}
#endif

}  // namespace
