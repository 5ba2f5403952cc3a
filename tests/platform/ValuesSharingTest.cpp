// What a save keeps of a values file that others share, and which data
// folders count as the user's own, on a temp folder with real accounts and
// setfacl: the file's group and access control list carried across to the
// new file (or the file written in place where they cannot be), a data
// folder whose group is the user's alone, and a data folder another account
// made, moved aside. The end-to-end runs with real logins are in
// tests/system/hostile_sessions_test.py.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "FileRights.h"
#include "Keepers.h"
#include "MissingTool.h"
#include "ValuesFolderTest.h"
#include "core/FolderTakeBack.h"
#include "core/ValuesTrust.h"
#include "platform/values/posix/Accounts.h"

using namespace testing_support;

namespace {

const vantrel::Prices kNew = {1.25, 2.25, 3.25, 4.25, 5.25, 6.25, 7.25, 8.25, 9.25, 10.25};

// Two groups the tests give files: one the account is in as a supplementary
// group, and one it is not in.
constexpr gid_t kSharedGroup = 100;
constexpr gid_t kForeignGroup = 4;

struct Account {
    uid_t user;
    gid_t group;
};

// An account other than root and nobody whose primary group is its private
// group, as many systems give each user.
std::optional<Account> AccountWithAGroupOfItsOwn()
{
    std::vector<Account> accounts;
    ::setpwent();
    while (const passwd* entry = ::getpwent()) {
        if (entry->pw_uid != 0 && entry->pw_uid != kNobody)
            accounts.push_back({entry->pw_uid, entry->pw_gid});
    }
    ::endpwent();
    for (const Account& account : accounts) {
        if (account.group != kSharedGroup && account.group != kForeignGroup
            && vantrel::IsOwnersPrivateGroup(vantrel::GroupFactsOf(account.user, account.group), account.user))
            return account;
    }
    return std::nullopt;
}

// Runs as the account, with its own group and kSharedGroup, for as long as
// it lives; root is kept as the saved user to come back to.
class AsAccount {
public:
    explicit AsAccount(const Account& account)
    {
        const gid_t groups[] = {account.group, kSharedGroup};
        dropped_ = ::setgroups(2, groups) == 0 && ::setresgid(account.group, account.group, 0) == 0
                   && ::setresuid(account.user, account.user, 0) == 0;
    }
    ~AsAccount()
    {
        const gid_t root = 0;
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 || ::setgroups(1, &root) != 0)
            std::abort();
    }
    AsAccount(const AsAccount&) = delete;
    AsAccount& operator=(const AsAccount&) = delete;
    bool dropped() const { return dropped_; }

private:
    bool dropped_ = false;
};

struct stat StatusOf(const QString& path)
{
    struct stat status{};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

bool GiveTo(const QString& path, uid_t user, gid_t group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::lchown(native.constData(), user, group) == 0 && ::chmod(native.constData(), mode) == 0;
}

QByteArray AccessList(const QString& path)
{
    QByteArray list(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", list.data(),
                                    std::size_t(list.size()));
    return size < 0 ? QByteArray() : list.left(size);
}

class ValuesSharingTest : public ValuesFolderTest {
protected:
    void SetUp() override
    {
        ValuesFolderTest::SetUp();
        if (kPortablePlatform)
            GTEST_SKIP() << "the portable store keeps no group, access list or held folder";
        if (::geteuid() != 0)
            GTEST_SKIP() << "only the super-user can give files to other accounts and run as one";
        account_ = AccountWithAGroupOfItsOwn();
        if (!account_)
            GTEST_SKIP() << "no account here has a group of its own alone";
        ASSERT_TRUE(GiveTo(folder(), account_->user, account_->group, 0755));
    }

    const Account& account() const { return *account_; }

    // The values file of the old prices, the account's, with this group and mode.
    void PlaceOldFile(gid_t group, mode_t mode)
    {
        ASSERT_TRUE(WriteAll(valuesFile(), Bytes(kOld)));
        ASSERT_TRUE(GiveTo(valuesFile(), account().user, group, mode));
    }

    // A save as the account's run of the program makes it.
    vantrel::ValuesLoss Save(const vantrel::Prices& prices)
    {
        AsAccount user(account());
        EXPECT_TRUE(user.dropped());
        return KeeperBesideOnly(executable()).save(prices);
    }

    // The data folder under the test's folder, in a folder of the account's.
    QString dataFolder() const { return rootFolder() + QStringLiteral("/data/Vantrel"); }
    void MakeDataParent()
    {
        const QString parent = rootFolder() + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkdir(parent));
        ASSERT_TRUE(GiveTo(parent, account().user, account().group, 0755));
    }

private:
    std::optional<Account> account_;
};

// A group the user is in goes with the new file; one the user is not in
// cannot, and the file is written in place, keeping it.
TEST_F(ValuesSharingTest, TheFilesGroupIsCarriedAcrossOrKeptInPlace)
{
    const struct {
        const char* name;
        gid_t group;
        bool replaced;
    } cases[] = {{"a group of the user's", kSharedGroup, true}, {"a group the user is not in", kForeignGroup, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        PlaceOldFile(row.group, 0664);
        const ino_t before = StatusOf(valuesFile()).st_ino;
        ASSERT_EQ(Save(kNew).problem, vantrel::ValuesProblem::None);
        const struct stat after = StatusOf(valuesFile());
        EXPECT_EQ(ReadAll(valuesFile()), Bytes(kNew));
        EXPECT_EQ(after.st_gid, row.group);
        EXPECT_EQ(after.st_mode & 07777, 0664u);
        EXPECT_EQ(after.st_ino != before, row.replaced) << "a new file takes the old one's place only where it can";
        ASSERT_TRUE(QFile::remove(valuesFile()));
    }
}

// A colleague given read access through the file's access list keeps it.
TEST_F(ValuesSharingTest, TheFilesAccessListIsCarriedAcross)
{
    PlaceOldFile(account().group, 0640);
    const QByteArray command = "setfacl -m u:" + QByteArray::number(kNobody) + ":r '" + QFile::encodeName(valuesFile())
                               + "' 2>/dev/null";
    if (std::system(command.constData()) != 0)
        VANTREL_SKIP_FOR_MISSING_TOOL("setfacl failed: no acl package, or a file system without access lists");
    const QByteArray list = AccessList(valuesFile());
    ASSERT_FALSE(list.isEmpty());
    const ino_t before = StatusOf(valuesFile()).st_ino;
    ASSERT_EQ(Save(kNew).problem, vantrel::ValuesProblem::None);
    EXPECT_EQ(ReadAll(valuesFile()), Bytes(kNew));
    EXPECT_NE(StatusOf(valuesFile()).st_ino, before) << "the new file should have taken the old one's place";
    EXPECT_EQ(AccessList(valuesFile()), list);
}

// A data folder the group may write counts as the user's alone only where
// the group is the user's private group (umask 002 with a group of one's
// own).
TEST_F(ValuesSharingTest, ADataFolderIsTheUsersWhereItsGroupIsTheUsersAlone)
{
    MakeDataParent();
    ASSERT_TRUE(QDir().mkdir(dataFolder()));
    const struct {
        const char* name;
        gid_t group;
        vantrel::ValuesProblem problem;
    } cases[] = {{"the user's own group", account().group, vantrel::ValuesProblem::None},
                 {"root's group", 0, vantrel::ValuesProblem::GroupNotPrivate}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(GiveTo(dataFolder(), account().user, row.group, 0775));
        AsAccount user(account());
        const vantrel::PricesKeeper keeper = KeeperFor(executable(), dataFolder(),
                                                       vantrel::ValuesRule::UserDataFolderAlways);
        EXPECT_EQ(keeper.lossAtStart().problem, row.problem);
        EXPECT_EQ(keeper.save(kNew).problem, row.problem);
    }
    EXPECT_EQ(ReadAll(dataFolder() + QStringLiteral("/vantrel.dat")), Bytes(kNew)) << "saved once, by the first";
}

// A data folder root made (a run as root with the user's environment) goes
// aside, whole, under a name that says whose it is; the user's own takes its
// place, and the user is told where the old one went. A second one goes
// under the next free name. Root's folder here lets nobody else read it, so
// its prices cannot come along.
TEST_F(ValuesSharingTest, ADataFolderRootMadeIsMovedAsideWhole)
{
    MakeDataParent();
    for (const QString& aside : {QStringLiteral("Vantrel.made-by-root"), QStringLiteral("Vantrel.made-by-root.2")}) {
        SCOPED_TRACE(aside.toStdString());
        if (QFileInfo::exists(dataFolder()))
            ASSERT_TRUE(QDir().rename(dataFolder(), dataFolder() + QStringLiteral(".before")));
        ASSERT_TRUE(QDir().mkdir(dataFolder()));
        ASSERT_TRUE(GiveTo(dataFolder(), 0, 0, 0700));
        ASSERT_TRUE(WriteAll(dataFolder() + QStringLiteral("/vantrel.dat"), Bytes(kOld)));

        const QString moved = rootFolder() + QStringLiteral("/data/") + aside;
        {
            AsAccount user(account());
            const vantrel::PricesKeeper keeper = KeeperFor(executable(), dataFolder(),
                                                           vantrel::ValuesRule::UserDataFolderAlways);
            EXPECT_EQ(keeper.lossAtStart().problem, vantrel::ValuesProblem::None);
            EXPECT_EQ(keeper.noticeAtStart(),
                      vantrel::TakeBackNotice(QFile::encodeName(dataFolder()).toStdString(), 0, "root",
                                              QFile::encodeName(moved).toStdString(), false));
            EXPECT_EQ(keeper.save(kNew).problem, vantrel::ValuesProblem::None);
        }
        EXPECT_EQ(ReadAll(moved + QStringLiteral("/vantrel.dat")), Bytes(kOld)) << "root's files stay whole";
        EXPECT_EQ(StatusOf(moved).st_uid, 0u);
        const struct stat own = StatusOf(dataFolder());
        EXPECT_EQ(own.st_uid, account().user);
        EXPECT_EQ(own.st_mode & 07777, 0700u);
        EXPECT_EQ(ReadAll(dataFolder() + QStringLiteral("/vantrel.dat")), Bytes(kNew));
    }
}

}  // namespace
