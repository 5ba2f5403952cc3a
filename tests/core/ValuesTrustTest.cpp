/*
 * Checks the rules of core/ValuesTrust on whether a program running as a given user id may pass
 * through a folder, keep its data in one, follow a link or use a values file it finds. The
 * verdicts read an EntryOwnership of owner id, mode, group facts and access list. The group facts
 * themselves come from IsOwnersPrivateGroup, which judges GroupFacts about a group's members and
 * sources. The remaining functions turn the same kinds of facts into a FileUse or into the
 * ValuesProblem to report. Modes carry the type bits with the permissions, 040000 for a folder and
 * 0120000 for a link, so tables can show setgid (02000) and sticky (01000) folders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ValuesTrust.h"

using namespace vantrel;

namespace {

// --- Owners and modes ----------------------------------------------------------

struct OwnershipCase {
    // Becomes the gtest name of the row.
    std::string name;
    // The fields left out of the initializer keep their defaults, so a row without
    // groupIsOwnersAlone treats the group as possibly shared.
    EntryOwnership entry;
    bool passThrough;  // as a folder on the way
    bool isPrivate;    // as the program's own data folder
    bool follow;       // as a symbolic link
};

// Runs the three checks below once for each row of kOwnershipCases.
class OwnershipTest : public testing::TestWithParam<OwnershipCase> {};

// The user the program runs as in most tests. Owner 0 stands for the super-user throughout.
constexpr std::uint32_t kUser = 1000;
constexpr std::uint32_t kOtherUser = 1001;

TEST_P(OwnershipTest, DecidesWhatTheProgramMayUse)
{
    // All three verdicts are taken for kUser on the same entry, so one row fixes how they differ.
    const OwnershipCase& row = GetParam();
    EXPECT_EQ(MayPassThrough(row.entry, kUser), row.passThrough);
    EXPECT_EQ(IsPrivateFolder(row.entry, kUser), row.isPrivate);
    EXPECT_EQ(MayFollowLink(row.entry, kUser), row.follow);
}

// Names the true value of groupIsOwnersAlone, so rows read as what they claim.
constexpr bool kGroupOfItsOwner = true;

// The rows fit these rules. A group or others write bit blocks passing through, unless the folder
// is sticky or the group write bit belongs to the owner's private group. Only the user's own
// folder with no other writer is private; the sticky 041777 folder may be passed but is not
// private. Links of the user or of root are followed, and another user's never are.
const OwnershipCase kOwnershipCases[] = {
    {.name = "users_0700",
     .entry = {.owner = kUser, .mode = 040700},
     .passThrough = true,
     .isPrivate = true,
     .follow = true},
    {.name = "users_0755",
     .entry = {.owner = kUser, .mode = 040755},
     .passThrough = true,
     .isPrivate = true,
     .follow = true},
    {.name = "users_group_writable",
     .entry = {.owner = kUser, .mode = 040775},
     .passThrough = false,
     .isPrivate = false,
     .follow = true},
    {.name = "users_world_writable",
     .entry = {.owner = kUser, .mode = 040777},
     .passThrough = false,
     .isPrivate = false,
     .follow = true},
    {.name = "users_world_writable_sticky",
     .entry = {.owner = kUser, .mode = 041777},
     .passThrough = true,
     .isPrivate = false,
     .follow = true},
    {.name = "root_0755",
     .entry = {.owner = 0, .mode = 040755},
     .passThrough = true,
     .isPrivate = false,
     .follow = true},
    {.name = "root_sticky_tmp",
     .entry = {.owner = 0, .mode = 041777},
     .passThrough = true,
     .isPrivate = false,
     .follow = true},
    {.name = "root_world_writable",
     .entry = {.owner = 0, .mode = 040777},
     .passThrough = false,
     .isPrivate = false,
     .follow = true},
    {.name = "another_users_0700",
     .entry = {.owner = kOtherUser, .mode = 040700},
     .passThrough = false,
     .isPrivate = false,
     .follow = false},
    {.name = "another_users_0777",
     .entry = {.owner = kOtherUser, .mode = 040777},
     .passThrough = false,
     .isPrivate = false,
     .follow = false},
    // umask 002 with a group of the user's own: the group's write bit lets no
    // one else in; a group with other members does, and others' bit always.
    {.name = "users_0775_own_group",
     .entry = {.owner = kUser, .mode = 040775, .groupIsOwnersAlone = kGroupOfItsOwner},
     .passThrough = true,
     .isPrivate = true,
     .follow = true},
    {.name = "users_2775_own_group",
     .entry = {.owner = kUser, .mode = 042775, .groupIsOwnersAlone = kGroupOfItsOwner},
     .passThrough = true,
     .isPrivate = true,
     .follow = true},
    {.name = "users_0777_own_group",
     .entry = {.owner = kUser, .mode = 040777, .groupIsOwnersAlone = kGroupOfItsOwner},
     .passThrough = false,
     .isPrivate = false,
     .follow = true},
    {.name = "roots_0775_own_group",
     .entry = {.owner = 0, .mode = 040775, .groupIsOwnersAlone = kGroupOfItsOwner},
     .passThrough = true,
     .isPrivate = false,
     .follow = true},
    {.name = "another_users_0775_own_group",
     .entry = {.owner = kOtherUser, .mode = 040775, .groupIsOwnersAlone = kGroupOfItsOwner},
     .passThrough = false,
     .isPrivate = false,
     .follow = false},
};
// Names each instance after the row's name field.
INSTANTIATE_TEST_SUITE_P(Entries, OwnershipTest, testing::ValuesIn(kOwnershipCases),
                         [](const auto& info) { return info.param.name; });

// With the super-user as the running account, ownership by 0 counts as its own. A user's folder or
// link is refused even when the user's rows above accept it.
TEST(OwnershipTest, TheSuperUsersOwnFoldersArePrivateToIt)
{
    // A 0700 folder of root's own passes when the running id is 0.
    EXPECT_TRUE(IsPrivateFolder({.owner = 0, .mode = 040700}, 0));
    EXPECT_FALSE(IsPrivateFolder({.owner = kUser, .mode = 040700}, 0)) << "root never uses a user's data folder";
    // 0120777 is a link's type bits with every permission. Its owner, not its mode, decides here.
    EXPECT_FALSE(MayFollowLink({.owner = kUser, .mode = 0120777}, 0)) << "nor follows a user's link";
}

// The group numbers used below. kGroup shares its number with kUser, as a user private group often
// does.
constexpr std::uint32_t kGroup = 1000;
constexpr std::uint32_t kOtherGroup = 100;

// Each row differs from ann's private group, and the verdict is true only where every fact points
// to the owner alone. The group must be known and be the owner's primary group, with a name equal
// to the owner's. It may list no one but the owner and be no other account's primary group. Every
// source must be listed, and all entries with its number must bear its name.
TEST(IsOwnersPrivateGroup, OnlyWhenEverythingKnownSaysSo)
{
    // ann's user private group, as useradd --user-group makes it.
    const GroupFacts own{.known = true,
                         .id = kGroup,
                         .name = "ann",
                         .ownerPrimaryGroup = kGroup,
                         .ownerName = "ann",
                         .listed = {},
                         .primaryOf = {kUser},
                         .entriesWithItsNumber = {"ann"},
                         .everySourceListed = true};
    // Copies the private group and applies one change. Rows built this way differ from it in just
    // the changed field, so the field alone decides the verdict.
    const auto with = [&own](auto change) {
        GroupFacts facts = own;
        change(facts);
        return facts;
    };
    // Each row gives the group facts and the expected verdict for kUser.
    const struct {
        const char* name;
        GroupFacts group;
        bool isPrivate;
    } cases[] = {
        {"user_private_group", own, true},
        {"also_listed_as_its_member",
         {.known = true,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {kUser},
          .primaryOf = {kUser},
          .entriesWithItsNumber = {"ann"},
          .everySourceListed = true},
         true},
        {"enumeration_lists_no_account",
         {.known = true,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {},
          .primaryOf = {},
          .entriesWithItsNumber = {"ann"},
          .everySourceListed = true},
         true},
        {"its_entry_in_two_sources", with([](GroupFacts& g) { g.entriesWithItsNumber = {"ann", "ann"}; }), true},
        // groupadd -o: another group of the same number, with its members.
        {"a_second_entry_with_its_number", with([](GroupFacts& g) { g.entriesWithItsNumber = {"ann", "team"}; }),
         false},
        // A directory's client that lists none of its groups may hold one
        // more of that number.
        {"a_source_that_cannot_list", with([](GroupFacts& g) { g.everySourceListed = false; }), false},
        {"its_entry_not_enumerated", with([](GroupFacts& g) { g.entriesWithItsNumber.clear(); }), false},
        {"unreadable_database",
         {.known = false,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {},
          .primaryOf = {kUser}},
         false},
        {"not_the_owners_primary_group",
         {.known = true,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kOtherGroup,
          .ownerName = "ann",
          .listed = {},
          .primaryOf = {}},
         false},
        // A directory's "domain users": nobody else is seen, the name tells.
        {"a_directorys_shared_primary_group",
         {.known = true,
          .id = kGroup,
          .name = "domain users",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {},
          .primaryOf = {kUser}},
         false},
        {"another_member_listed",
         {.known = true,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {kUser, kOtherUser},
          .primaryOf = {kUser}},
         false},
        {"a_listed_name_that_names_no_account",
         {.known = true,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {kUnknownAccount},
          .primaryOf = {kUser}},
         false},
        {"another_account_has_it_as_primary",
         {.known = true,
          .id = kGroup,
          .name = "ann",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "ann",
          .listed = {},
          .primaryOf = {kUser, kOtherUser}},
         false},
        {"no_name",
         {.known = true,
          .id = kGroup,
          .name = "",
          .ownerPrimaryGroup = kGroup,
          .ownerName = "",
          .listed = {},
          .primaryOf = {kUser}},
         false},
    };
    // Every row is judged for kUser, whose primary group is kGroup in the rows that count as
    // private.
    for (const auto& row : cases)
        EXPECT_EQ(IsOwnersPrivateGroup(row.group, kUser), row.isPrivate) << row.name;
}

// --- Access control lists ------------------------------------------------------------

// A folder of the user's with an access list: the mode's group bits are the
// mask, and only the entries say who may write.
struct AccessListCase {
    // Becomes the gtest name of the row.
    std::string name;
    // The group bits here match the list's mask, as the comment above the struct says. For
    // example, 040770 goes with mask 07 and 040750 with mask 05.
    std::uint32_t mode;
    // Whether the owning group holds the owner alone, which decides whether its write right
    // counts.
    bool groupIsOwnersAlone;
    AccessList list;
    bool othersMayWrite;
    // Checked only when othersMayWrite is true. Rows where no one else writes leave it
    // value-initialized.
    ValuesProblem problem;
};

// Runs the test below once for each row of kAccessListCases.
class AccessListTest : public testing::TestWithParam<AccessListCase> {};

TEST_P(AccessListTest, CountsEveryEntryButTheOwnersPrivateGroupAsOthers)
{
    const AccessListCase& row = GetParam();
    // Every row builds the same folder of kUser's, whose group is named ann, so only the mode, the
    // group fact and the list vary.
    const EntryOwnership folder{.owner = kUser,
                                .mode = row.mode,
                                .groupIsOwnersAlone = row.groupIsOwnersAlone,
                                .accessList = row.list,
                                .groupName = "ann"};
    EXPECT_EQ(OthersMayWriteIn(folder), row.othersMayWrite);
    // A folder is private and may be passed through exactly when no one else may write in it, so
    // the three verdicts must agree in every row.
    EXPECT_EQ(IsPrivateFolder(folder, kUser), !row.othersMayWrite);
    EXPECT_EQ(MayPassThrough(folder, kUser), !row.othersMayWrite);
    // The reason is compared only where there is one to report.
    if (row.othersMayWrite)
        EXPECT_EQ(FolderProblem(folder, kUser), row.problem);
}

// Names the true value of the private-group flags in the rows below.
constexpr bool kPrivate = true;
// A named user entry for another account with rights 07, read, write and search.
constexpr AccessEntry kColleague{.isGroup = false, .id = kOtherUser, .rights = 07};
// A named group entry for a group other than the user's, also with rights 07.
constexpr AccessEntry kTeam{.isGroup = true, .id = kOtherGroup, .rights = 07};

// The rows fit these rules. A named entry writes only if both its rights and the mask hold the
// write bit, so mask 05 or rights 05 let it in to read alone. Entries naming the owner or the
// owner's private group never count. The owning group's rights, after the mask, count only when
// the group is shared; then the reason is GroupNotPrivate rather than OthersMayWrite. For example,
// 07 masked by 05 gives 05, which has no write bit.
const AccessListCase kAccessListCases[] = {
    // setfacl -m u:colleague:rwx on a 0700 folder: group::--- mask::rwx.
    {.name = "user_entry",
     .mode = 040770,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0, .mask = 07, .named = {kColleague}},
     .othersMayWrite = true,
     .problem = ValuesProblem::OthersMayWrite},
    {.name = "group_entry",
     .mode = 040770,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0, .mask = 07, .named = {kTeam}},
     .othersMayWrite = true,
     .problem = ValuesProblem::OthersMayWrite},
    {.name = "user_entry_masked_to_read",
     .mode = 040750,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0, .mask = 05, .named = {kColleague}},
     .othersMayWrite = false,
     .problem = {}},
    {.name = "user_entry_that_only_reads",
     .mode = 040750,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0, .mask = 05, .named = {{.isGroup = false, .id = kOtherUser, .rights = 05}}},
     .othersMayWrite = false,
     .problem = {}},
    {.name = "the_owner_named",
     .mode = 040770,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0, .mask = 07, .named = {{.isGroup = false, .id = kUser, .rights = 07}}},
     .othersMayWrite = false,
     .problem = {}},
    {.name = "the_owners_private_group_named",
     .mode = 040770,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0,
              .mask = 07,
              .named = {{.isGroup = true, .id = kGroup, .rights = 07, .groupIsOwnersPrivate = kPrivate}}},
     .othersMayWrite = false,
     .problem = {}},
    // The owning group's own entry decides, after the mask, never the mask.
    {.name = "owning_group_writes_private",
     .mode = 040770,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 07, .mask = 07, .named = {kColleague}},
     .othersMayWrite = true,
     .problem = ValuesProblem::OthersMayWrite},
    {.name = "owning_private_group_alone",
     .mode = 040770,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 07, .mask = 07, .named = {}},
     .othersMayWrite = false,
     .problem = {}},
    {.name = "owning_shared_group_writes",
     .mode = 040770,
     .groupIsOwnersAlone = !kPrivate,
     .list = {.owningGroupRights = 07, .mask = 07, .named = {}},
     .othersMayWrite = true,
     .problem = ValuesProblem::GroupNotPrivate},
    {.name = "owning_shared_group_masked",
     .mode = 040750,
     .groupIsOwnersAlone = !kPrivate,
     .list = {.owningGroupRights = 07, .mask = 05, .named = {}},
     .othersMayWrite = false,
     .problem = {}},
    {.name = "owning_shared_group_reads",
     .mode = 040770,
     .groupIsOwnersAlone = !kPrivate,
     .list = {.owningGroupRights = 05, .mask = 07, .named = {}},
     .othersMayWrite = false,
     .problem = {}},
    {.name = "others_bit",
     .mode = 040777,
     .groupIsOwnersAlone = kPrivate,
     .list = {.owningGroupRights = 0, .mask = 07, .named = {}},
     .othersMayWrite = true,
     .problem = ValuesProblem::OthersMayWrite},
};
// Names each instance after the row's name field.
INSTANTIATE_TEST_SUITE_P(Entries, AccessListTest, testing::ValuesIn(kAccessListCases),
                         [](const auto& info) { return info.param.name; });

// A list that exists but cannot be read (too long for a buffer, no way to
// the attribute) may name anyone.
TEST(OthersMayWriteIn, CountsAnUnreadableAccessListAsOthers)
{
    // Mode 0700 with no list would be private; the unreadable-list flag alone flips every verdict
    // below.
    const EntryOwnership folder{.owner = kUser, .mode = 040700, .accessListUnreadable = true};
    EXPECT_TRUE(OthersMayWriteIn(folder));
    EXPECT_FALSE(IsPrivateFolder(folder, kUser));
    EXPECT_FALSE(MayPassThrough(folder, kUser));
    // An unreadable list is reported like any other writer, with OthersMayWrite.
    EXPECT_EQ(FolderProblem(folder, kUser), ValuesProblem::OthersMayWrite);
}

TEST(OthersMayWriteIn, CountsTheStickyFolderAsWritable)
{
    // Root's sticky 041777 folder still counts as writable by others, even though MayPassThrough
    // accepts it in the ownership table.
    EXPECT_TRUE(OthersMayWriteIn({.owner = 0, .mode = 041777}));
    // The group write bit counts unless the entry says the group holds its owner alone, as the
    // next line shows.
    EXPECT_TRUE(OthersMayWriteIn({.owner = kUser, .mode = 040775}));
    EXPECT_FALSE(OthersMayWriteIn({.owner = kUser, .mode = 040775, .groupIsOwnersAlone = kGroupOfItsOwner}));
    EXPECT_FALSE(OthersMayWriteIn({.owner = kUser, .mode = 040755}));
}

// --- A values file already there ------------------------------------------------

TEST(UseOfExistingFile, TakesOverTheSuperUsersLeftoverOnlyInTheUsersOwnFolder)
{
    // Each row gives the facts of a values file already in place and the expected FileUse for
    // kUser.
    const struct {
        const char* name;
        ExistingFileFacts file;
        // In these rows, the user's own file needs both read and write to be loaded and saved.
        // Root's readable 0644 file in the user's own folder is loaded and replaced, but root's
        // 0444 file there is left alone. Another account's file is set aside only in the user's
        // own folder.
        FileUse use;
    } cases[] = {
        {"own_file",
         {.mode = 0644, .owner = kUser, .userMayRead = true, .userMayWrite = true, .folderIsUsersAlone = false},
         FileUse::LoadAndSave},
        {"own_file_in_the_data_folder",
         {.mode = 0600, .owner = kUser, .userMayRead = true, .userMayWrite = true, .folderIsUsersAlone = true},
         FileUse::LoadAndSave},
        {"read_only_for_everyone",
         {.mode = 0444, .owner = kUser, .userMayRead = true, .userMayWrite = false, .folderIsUsersAlone = true},
         FileUse::LeftAlone},
        {"write_only",
         {.mode = 0200, .owner = kUser, .userMayRead = false, .userMayWrite = true, .folderIsUsersAlone = true},
         FileUse::LeftAlone},
        {"roots_leftover_in_the_data_folder",
         {.mode = 0644, .owner = 0, .userMayRead = true, .userMayWrite = false, .folderIsUsersAlone = true},
         FileUse::LoadAndReplace},
        {"roots_leftover_beside_the_program",
         {.mode = 0644, .owner = 0, .userMayRead = true, .userMayWrite = false, .folderIsUsersAlone = false},
         FileUse::LeftAlone},
        {"roots_unreadable_leftover",
         {.mode = 0600, .owner = 0, .userMayRead = false, .userMayWrite = false, .folderIsUsersAlone = true},
         FileUse::LeftAlone},
        {"another_users_file_in_the_data_folder",
         {.mode = 0644, .owner = kOtherUser, .userMayRead = true, .userMayWrite = false, .folderIsUsersAlone = true},
         FileUse::SetAside},
        {"roots_read_only_file",
         {.mode = 0444, .owner = 0, .userMayRead = true, .userMayWrite = false, .folderIsUsersAlone = true},
         FileUse::LeftAlone},
    };
    // Every row is judged for kUser, and the row's name labels a failure.
    for (const auto& row : cases)
        EXPECT_EQ(UseOfExistingFile(row.file, kUser), row.use) << row.name;
    // With running id 0, a file owned by 0 is the account's own, so it is loaded and saved like
    // kUser's own file.
    EXPECT_EQ(UseOfExistingFile(
                  {.mode = 0644, .owner = 0, .userMayRead = true, .userMayWrite = true, .folderIsUsersAlone = true}, 0),
              FileUse::LoadAndSave)
        << "the super-user's own";
}

// The prices come only from the user's own file or root's leftover: another
// account's file is never loaded nor written, however open its rights.
TEST(UseOfExistingFile, NeverLoadsAnotherAccountsFile)
{
    // The same shape as the table above, now for files owned by others and files in a folder moved
    // aside.
    const struct {
        const char* name;
        ExistingFileFacts file;
        // In these rows, a folder moved aside yields only root's readable file, to be loaded and
        // replaced. Even the user's own file there is left alone.
        FileUse use;
    } cases[] = {
        {"planted_0666_in_the_users_own_folder",
         {.mode = 0666, .owner = kOtherUser, .userMayRead = true, .userMayWrite = true, .folderIsUsersAlone = true},
         FileUse::SetAside},
        {"planted_0666_where_the_user_cannot_rename",
         {.mode = 0666, .owner = kOtherUser, .userMayRead = true, .userMayWrite = true},
         FileUse::LeftAlone},
        {"roots_0666_in_the_users_own_folder",
         {.mode = 0666, .owner = 0, .userMayRead = true, .userMayWrite = true, .folderIsUsersAlone = true},
         FileUse::LoadAndReplace},
        {"roots_0666_in_a_folder_of_roots",
         {.mode = 0666, .owner = 0, .userMayRead = true, .userMayWrite = true},
         FileUse::LoadAndSave},
        {"own_file_the_user_may_not_write", {.mode = 0644, .owner = kUser, .userMayRead = true}, FileUse::LeftAlone},
        // A folder moved aside was another account's: root's leftover alone.
        {"roots_in_a_folder_moved_aside",
         {.mode = 0644, .owner = 0, .userMayRead = true, .inFolderMovedAside = true},
         FileUse::LoadAndReplace},
        {"another_accounts_in_a_folder_moved_aside",
         {.mode = 0666, .owner = kOtherUser, .userMayRead = true, .userMayWrite = true, .inFolderMovedAside = true},
         FileUse::LeftAlone},
        {"the_users_own_in_a_folder_moved_aside",
         {.mode = 0644, .owner = kUser, .userMayRead = true, .userMayWrite = true, .inFolderMovedAside = true},
         FileUse::LeftAlone},
        {"roots_unreadable_in_a_folder_moved_aside",
         {.mode = 0600, .owner = 0, .inFolderMovedAside = true},
         FileUse::LeftAlone},
    };
    // Every row is judged for kUser. Rows that leave folderIsUsersAlone out take its default.
    for (const auto& row : cases)
        EXPECT_EQ(UseOfExistingFile(row.file, kUser), row.use) << row.name;
    // A folder moved aside also overrides ownership for the super-user: a readable, writable file
    // in the user's own folder is still left alone.
    EXPECT_EQ(UseOfExistingFile({.mode = 0644,
                                 .owner = kUser,
                                 .userMayRead = true,
                                 .userMayWrite = true,
                                 .folderIsUsersAlone = true,
                                 .inFolderMovedAside = true},
                                0),
              FileUse::LeftAlone)
        << "root loads no account's file from a folder moved aside";
}

TEST(MayMakeFolderIn, OnlyTheUsersOwn)
{
    // The first argument is the owner of the place where the folder would be made, the second the
    // running account.
    EXPECT_TRUE(MayMakeFolderIn(kUser, kUser));
    EXPECT_FALSE(MayMakeFolderIn(0, kUser)) << "not in a home of root's";
    EXPECT_FALSE(MayMakeFolderIn(kOtherUser, kUser));
    // Root may make a folder in a place of its own.
    EXPECT_TRUE(MayMakeFolderIn(0, 0));
}

TEST(FolderProblem, SaysWhyAFolderMayNotBeUsed)
{
    // Others' write bits are reported as OthersMayWrite even on the user's own folder.
    EXPECT_EQ(FolderProblem({.owner = kUser, .mode = 040777}, kUser), ValuesProblem::OthersMayWrite);
    // Here the others write bit alone (0757) is enough.
    EXPECT_EQ(FolderProblem({.owner = kUser, .mode = 040757}, kUser), ValuesProblem::OthersMayWrite);
    // The user's own folder whose group is not theirs alone: the group is named.
    EXPECT_EQ(FolderProblem({.owner = kUser, .mode = 040775}, kUser), ValuesProblem::GroupNotPrivate);
    // A group write bit on a folder not of the user's is reported as OthersMayWrite;
    // GroupNotPrivate is only for the user's own folder.
    EXPECT_EQ(FolderProblem({.owner = 0, .mode = 040775}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({.owner = kOtherUser, .mode = 040775}, kUser), ValuesProblem::OthersMayWrite);
    // With no writer besides its owner, a folder of root's is refused for its owner alone.
    EXPECT_EQ(FolderProblem({.owner = 0, .mode = 040755}, kUser), ValuesProblem::BelongsToRoot);
    EXPECT_EQ(FolderProblem({.owner = kOtherUser, .mode = 040700}, kUser), ValuesProblem::BelongsToAnotherUser);
    // Another user's folder whose group holds only that user is still refused for its owner.
    EXPECT_EQ(FolderProblem({.owner = kOtherUser, .mode = 040775, .groupIsOwnersAlone = kGroupOfItsOwner}, kUser),
              ValuesProblem::BelongsToAnotherUser);
}

// The group database is asked only where its answer can change the verdict.
TEST(GroupMattersFor, OnlyAGroupWriteBitWithoutOthers)
{
    // The rows fit a group write bit set with the others write bit clear. 042770 shows that the
    // setgid bit changes nothing.
    EXPECT_TRUE(GroupMattersFor(040775));
    EXPECT_TRUE(GroupMattersFor(042770));
    // Without a group write bit, no group fact can make the folder writable by others.
    EXPECT_FALSE(GroupMattersFor(040755));
    // The others write bit already refuses the folder, whatever the group.
    EXPECT_FALSE(GroupMattersFor(040777));
    EXPECT_FALSE(GroupMattersFor(040757));
}

TEST(LeftAloneProblem, ReadOnlyOnlyWhereNobodyMayUseTheFile)
{
    // Each row gives a file mode, whether PermissionsLetAnyoneUse holds, and which problem a file
    // left alone reports.
    const struct {
        std::uint32_t mode;
        bool anyoneMayUse;
        ValuesProblem problem;
    } cases[] = {
        {0644, true, ValuesProblem::CannotUse}, {0600, true, ValuesProblem::CannotUse},
        {0240, true, ValuesProblem::CannotUse}, {0444, false, ValuesProblem::ReadOnly},
        {0200, false, ValuesProblem::ReadOnly}, {0000, false, ValuesProblem::ReadOnly},
    };
    for (const auto& row : cases) {
        // The rows fit a mode that holds some read bit and some write bit. For example, 0240 has
        // owner write and group read, so it is true, while 0444 and 0200 each lack one of the two.
        EXPECT_EQ(PermissionsLetAnyoneUse(row.mode), row.anyoneMayUse) << std::oct << row.mode;
        // A file no one may use by its mode is reported as ReadOnly. Otherwise the mode would let
        // someone use it, and the report is CannotUse.
        EXPECT_EQ(LeftAloneProblem(row.mode), row.problem) << std::oct << row.mode;
    }
}

}  // namespace
