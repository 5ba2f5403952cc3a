#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ValuesTrust.h"

using namespace vantrel;

namespace {

// --- Owners and modes ----------------------------------------------------------

struct OwnershipCase {
    std::string name;
    EntryOwnership entry;
    bool passThrough;  // as a folder on the way
    bool isPrivate;    // as the program's own data folder
    bool follow;       // as a symbolic link
};

class OwnershipTest : public testing::TestWithParam<OwnershipCase> {};

constexpr std::uint32_t kUser = 1000;
constexpr std::uint32_t kOtherUser = 1001;

TEST_P(OwnershipTest, DecidesWhatTheProgramMayUse)
{
    const OwnershipCase& row = GetParam();
    EXPECT_EQ(MayPassThrough(row.entry, kUser), row.passThrough);
    EXPECT_EQ(IsPrivateFolder(row.entry, kUser), row.isPrivate);
    EXPECT_EQ(MayFollowLink(row.entry, kUser), row.follow);
}

constexpr bool kGroupOfItsOwner = true;

const OwnershipCase kOwnershipCases[] = {
    {"users_0700", {kUser, 040700}, true, true, true},
    {"users_0755", {kUser, 040755}, true, true, true},
    {"users_group_writable", {kUser, 040775}, false, false, true},
    {"users_world_writable", {kUser, 040777}, false, false, true},
    {"users_world_writable_sticky", {kUser, 041777}, true, false, true},
    {"root_0755", {0, 040755}, true, false, true},
    {"root_sticky_tmp", {0, 041777}, true, false, true},
    {"root_world_writable", {0, 040777}, false, false, true},
    {"another_users_0700", {kOtherUser, 040700}, false, false, false},
    {"another_users_0777", {kOtherUser, 040777}, false, false, false},
    // umask 002 with a group of the user's own: the group's write bit lets no
    // one else in; a group with other members does, and others' bit always.
    {"users_0775_own_group", {kUser, 040775, kGroupOfItsOwner}, true, true, true},
    {"users_2775_own_group", {kUser, 042775, kGroupOfItsOwner}, true, true, true},
    {"users_0777_own_group", {kUser, 040777, kGroupOfItsOwner}, false, false, true},
    {"roots_0775_own_group", {0, 040775, kGroupOfItsOwner}, true, false, true},
    {"another_users_0775_own_group", {kOtherUser, 040775, kGroupOfItsOwner}, false, false, false},
};
INSTANTIATE_TEST_SUITE_P(Entries, OwnershipTest, testing::ValuesIn(kOwnershipCases),
                         [](const auto& info) { return info.param.name; });

TEST(OwnershipTest, TheSuperUsersOwnFoldersArePrivateToIt)
{
    EXPECT_TRUE(IsPrivateFolder({0, 040700}, 0));
    EXPECT_FALSE(IsPrivateFolder({kUser, 040700}, 0)) << "root never uses a user's data folder";
    EXPECT_FALSE(MayFollowLink({kUser, 0120777}, 0)) << "nor follows a user's link";
}

constexpr std::uint32_t kGroup = 1000;
constexpr std::uint32_t kOtherGroup = 100;

TEST(IsOwnersPrivateGroup, OnlyWhenEverythingKnownSaysSo)
{
    // ann's user private group, as useradd --user-group makes it.
    const GroupFacts own{true, kGroup, "ann", kGroup, "ann", {}, {kUser}, {"ann"}, true};
    const auto with = [&own](auto change) {
        GroupFacts facts = own;
        change(facts);
        return facts;
    };
    const struct {
        const char* name;
        GroupFacts group;
        bool isPrivate;
    } cases[] = {
        {"user_private_group", own, true},
        {"also_listed_as_its_member", {true, kGroup, "ann", kGroup, "ann", {kUser}, {kUser}, {"ann"}, true}, true},
        {"enumeration_lists_no_account", {true, kGroup, "ann", kGroup, "ann", {}, {}, {"ann"}, true}, true},
        {"its_entry_in_two_sources", with([](GroupFacts& g) { g.entriesWithItsNumber = {"ann", "ann"}; }), true},
        // groupadd -o: another group of the same number, with its members.
        {"a_second_entry_with_its_number", with([](GroupFacts& g) { g.entriesWithItsNumber = {"ann", "team"}; }),
         false},
        // A directory's client that lists none of its groups may hold one
        // more of that number.
        {"a_source_that_cannot_list", with([](GroupFacts& g) { g.everySourceListed = false; }), false},
        {"its_entry_not_enumerated", with([](GroupFacts& g) { g.entriesWithItsNumber.clear(); }), false},
        {"unreadable_database", {false, kGroup, "ann", kGroup, "ann", {}, {kUser}}, false},
        {"not_the_owners_primary_group", {true, kGroup, "ann", kOtherGroup, "ann", {}, {}}, false},
        // A directory's "domain users": nobody else is seen, the name tells.
        {"a_directorys_shared_primary_group", {true, kGroup, "domain users", kGroup, "ann", {}, {kUser}}, false},
        {"another_member_listed", {true, kGroup, "ann", kGroup, "ann", {kUser, kOtherUser}, {kUser}}, false},
        {"a_listed_name_that_names_no_account",
         {true, kGroup, "ann", kGroup, "ann", {kUnknownAccount}, {kUser}},
         false},
        {"another_account_has_it_as_primary", {true, kGroup, "ann", kGroup, "ann", {}, {kUser, kOtherUser}}, false},
        {"no_name", {true, kGroup, "", kGroup, "", {}, {kUser}}, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsOwnersPrivateGroup(row.group, kUser), row.isPrivate) << row.name;
}

// --- Access control lists ------------------------------------------------------------

// A folder of the user's with an access list: the mode's group bits are the
// mask, and only the entries say who may write.
struct AccessListCase {
    std::string name;
    std::uint32_t mode;
    bool groupIsOwnersAlone;
    AccessList list;
    bool othersMayWrite;
    ValuesProblem problem;
};

class AccessListTest : public testing::TestWithParam<AccessListCase> {};

TEST_P(AccessListTest, CountsEveryEntryButTheOwnersPrivateGroupAsOthers)
{
    const AccessListCase& row = GetParam();
    const EntryOwnership folder{kUser, row.mode, row.groupIsOwnersAlone, row.list, "ann"};
    EXPECT_EQ(OthersMayWriteIn(folder), row.othersMayWrite);
    EXPECT_EQ(IsPrivateFolder(folder, kUser), !row.othersMayWrite);
    EXPECT_EQ(MayPassThrough(folder, kUser), !row.othersMayWrite);
    if (row.othersMayWrite)
        EXPECT_EQ(FolderProblem(folder, kUser), row.problem);
}

constexpr bool kPrivate = true;
constexpr AccessEntry kColleague{false, kOtherUser, 07};
constexpr AccessEntry kTeam{true, kOtherGroup, 07};

const AccessListCase kAccessListCases[] = {
    // setfacl -m u:colleague:rwx on a 0700 folder: group::--- mask::rwx.
    {"user_entry", 040770, kPrivate, {0, 07, {kColleague}}, true, ValuesProblem::OthersMayWrite},
    {"group_entry", 040770, kPrivate, {0, 07, {kTeam}}, true, ValuesProblem::OthersMayWrite},
    {"user_entry_masked_to_read", 040750, kPrivate, {0, 05, {kColleague}}, false, {}},
    {"user_entry_that_only_reads", 040750, kPrivate, {0, 05, {{false, kOtherUser, 05}}}, false, {}},
    {"the_owner_named", 040770, kPrivate, {0, 07, {{false, kUser, 07}}}, false, {}},
    {"the_owners_private_group_named", 040770, kPrivate, {0, 07, {{true, kGroup, 07, kPrivate}}}, false, {}},
    // The owning group's own entry decides, after the mask, never the mask.
    {"owning_group_writes_private", 040770, kPrivate, {07, 07, {kColleague}}, true, ValuesProblem::OthersMayWrite},
    {"owning_private_group_alone", 040770, kPrivate, {07, 07, {}}, false, {}},
    {"owning_shared_group_writes", 040770, !kPrivate, {07, 07, {}}, true, ValuesProblem::GroupNotPrivate},
    {"owning_shared_group_masked", 040750, !kPrivate, {07, 05, {}}, false, {}},
    {"owning_shared_group_reads", 040770, !kPrivate, {05, 07, {}}, false, {}},
    {"others_bit", 040777, kPrivate, {0, 07, {}}, true, ValuesProblem::OthersMayWrite},
};
INSTANTIATE_TEST_SUITE_P(Entries, AccessListTest, testing::ValuesIn(kAccessListCases),
                         [](const auto& info) { return info.param.name; });

// A list that exists but cannot be read (too long for a buffer, no way to
// the attribute) may name anyone.
TEST(OthersMayWriteIn, CountsAnUnreadableAccessListAsOthers)
{
    const EntryOwnership folder{.owner = kUser, .mode = 040700, .accessListUnreadable = true};
    EXPECT_TRUE(OthersMayWriteIn(folder));
    EXPECT_FALSE(IsPrivateFolder(folder, kUser));
    EXPECT_FALSE(MayPassThrough(folder, kUser));
    EXPECT_EQ(FolderProblem(folder, kUser), ValuesProblem::OthersMayWrite);
}

TEST(OthersMayWriteIn, CountsTheStickyFolderAsWritable)
{
    EXPECT_TRUE(OthersMayWriteIn({0, 041777}));
    EXPECT_TRUE(OthersMayWriteIn({kUser, 040775}));
    EXPECT_FALSE(OthersMayWriteIn({kUser, 040775, kGroupOfItsOwner}));
    EXPECT_FALSE(OthersMayWriteIn({kUser, 040755}));
}

// --- A values file already there ------------------------------------------------

TEST(UseOfExistingFile, TakesOverTheSuperUsersLeftoverOnlyInTheUsersOwnFolder)
{
    const struct {
        const char* name;
        ExistingFileFacts file;
        FileUse use;
    } cases[] = {
        {"own_file", {0644, kUser, true, true, false}, FileUse::LoadAndSave},
        {"own_file_in_the_data_folder", {0600, kUser, true, true, true}, FileUse::LoadAndSave},
        {"read_only_for_everyone", {0444, kUser, true, false, true}, FileUse::LeftAlone},
        {"write_only", {0200, kUser, false, true, true}, FileUse::LeftAlone},
        {"roots_leftover_in_the_data_folder", {0644, 0, true, false, true}, FileUse::LoadAndReplace},
        {"roots_leftover_beside_the_program", {0644, 0, true, false, false}, FileUse::LeftAlone},
        {"roots_unreadable_leftover", {0600, 0, false, false, true}, FileUse::LeftAlone},
        {"another_users_file_in_the_data_folder", {0644, kOtherUser, true, false, true}, FileUse::SetAside},
        {"roots_read_only_file", {0444, 0, true, false, true}, FileUse::LeftAlone},
    };
    for (const auto& row : cases)
        EXPECT_EQ(UseOfExistingFile(row.file, kUser), row.use) << row.name;
    EXPECT_EQ(UseOfExistingFile({0644, 0, true, true, true}, 0), FileUse::LoadAndSave) << "the super-user's own";
}

// The prices come only from the user's own file or root's leftover: another
// account's file is never loaded nor written, however open its rights.
TEST(UseOfExistingFile, NeverLoadsAnotherAccountsFile)
{
    const struct {
        const char* name;
        ExistingFileFacts file;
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
    for (const auto& row : cases)
        EXPECT_EQ(UseOfExistingFile(row.file, kUser), row.use) << row.name;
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
    EXPECT_TRUE(MayMakeFolderIn(kUser, kUser));
    EXPECT_FALSE(MayMakeFolderIn(0, kUser)) << "not in a home of root's";
    EXPECT_FALSE(MayMakeFolderIn(kOtherUser, kUser));
    EXPECT_TRUE(MayMakeFolderIn(0, 0));
}

TEST(FolderProblem, SaysWhyAFolderMayNotBeUsed)
{
    EXPECT_EQ(FolderProblem({kUser, 040777}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({kUser, 040757}, kUser), ValuesProblem::OthersMayWrite);
    // The user's own folder whose group is not theirs alone: the group is named.
    EXPECT_EQ(FolderProblem({kUser, 040775}, kUser), ValuesProblem::GroupNotPrivate);
    EXPECT_EQ(FolderProblem({0, 040775}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({kOtherUser, 040775}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({0, 040755}, kUser), ValuesProblem::BelongsToRoot);
    EXPECT_EQ(FolderProblem({kOtherUser, 040700}, kUser), ValuesProblem::BelongsToAnotherUser);
    EXPECT_EQ(FolderProblem({kOtherUser, 040775, kGroupOfItsOwner}, kUser), ValuesProblem::BelongsToAnotherUser);
}

// The group database is asked only where its answer can change the verdict.
TEST(GroupMattersFor, OnlyAGroupWriteBitWithoutOthers)
{
    EXPECT_TRUE(GroupMattersFor(040775));
    EXPECT_TRUE(GroupMattersFor(042770));
    EXPECT_FALSE(GroupMattersFor(040755));
    EXPECT_FALSE(GroupMattersFor(040777));
    EXPECT_FALSE(GroupMattersFor(040757));
}

TEST(LeftAloneProblem, ReadOnlyOnlyWhereNobodyMayUseTheFile)
{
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
        EXPECT_EQ(PermissionsLetAnyoneUse(row.mode), row.anyoneMayUse) << std::oct << row.mode;
        EXPECT_EQ(LeftAloneProblem(row.mode), row.problem) << std::oct << row.mode;
    }
}

}  // namespace
