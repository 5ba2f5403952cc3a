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

const OwnershipCase kOwnershipCases[] = {
    {"users_0700", {.owner = kUser, .mode = 040700}, true, true, true},
    {"users_0755", {.owner = kUser, .mode = 040755}, true, true, true},
    {"users_group_writable", {.owner = kUser, .mode = 040775}, false, false, true},
    {"users_world_writable", {.owner = kUser, .mode = 040777}, false, false, true},
    {"users_world_writable_sticky", {.owner = kUser, .mode = 041777}, true, false, true},
    {"root_0755", {.owner = 0, .mode = 040755}, true, false, true},
    {"root_sticky_tmp", {.owner = 0, .mode = 041777}, true, false, true},
    {"root_world_writable", {.owner = 0, .mode = 040777}, false, false, true},
    {"another_users_0700", {.owner = kOtherUser, .mode = 040700}, false, false, false},
    {"another_users_0777", {.owner = kOtherUser, .mode = 040777}, false, false, false},
    // umask 002 with a group of the user's own: the group's write bit lets no
    // one else in; a group with other members does, and others' bit always.
    {"users_0775_own_group", {.owner = kUser, .mode = 040775, .groupIsOwnersAlone = true}, true, true, true},
    {"users_2775_own_group", {.owner = kUser, .mode = 042775, .groupIsOwnersAlone = true}, true, true, true},
    {"users_0777_own_group", {.owner = kUser, .mode = 040777, .groupIsOwnersAlone = true}, false, false, true},
    {"roots_0775_own_group", {.owner = 0, .mode = 040775, .groupIsOwnersAlone = true}, true, false, true},
    {"another_users_0775_own_group",
     {.owner = kOtherUser, .mode = 040775, .groupIsOwnersAlone = true},
     false,
     false,
     false},
};
INSTANTIATE_TEST_SUITE_P(Entries, OwnershipTest, testing::ValuesIn(kOwnershipCases),
                         [](const auto& info) { return info.param.name; });

TEST(OwnershipTest, TheSuperUsersOwnFoldersArePrivateToIt)
{
    EXPECT_TRUE(IsPrivateFolder({.owner = 0, .mode = 040700}, 0));
    EXPECT_FALSE(IsPrivateFolder({.owner = kUser, .mode = 040700}, 0)) << "root never uses a user's data folder";
    EXPECT_FALSE(MayFollowLink({.owner = kUser, .mode = 0120777}, 0)) << "nor follows a user's link";
}

constexpr std::uint32_t kGroup = 1000;
constexpr std::uint32_t kOtherGroup = 100;

TEST(IsOwnersPrivateGroup, OnlyWhenEverythingKnownSaysSo)
{
    // ann's user private group, as useradd --user-group makes it; each case
    // below changes one fact of it.
    const GroupFacts own{.known = true,
                         .id = kGroup,
                         .name = "ann",
                         .ownerPrimaryGroup = kGroup,
                         .ownerName = "ann",
                         .listed = {},
                         .primaryOf = {kUser}};
    const auto but = [&](auto change) {
        GroupFacts group = own;
        change(group);
        return group;
    };
    const struct {
        const char* name;
        GroupFacts group;
        bool isPrivate;
    } cases[] = {
        {"user_private_group", own, true},
        {"also_listed_as_its_member", but([](GroupFacts& g) { g.listed = {kUser}; }), true},
        {"enumeration_lists_no_account", but([](GroupFacts& g) { g.primaryOf = {}; }), true},
        {"unreadable_database", but([](GroupFacts& g) { g.known = false; }), false},
        {"not_the_owners_primary_group", but([](GroupFacts& g) {
             g.ownerPrimaryGroup = kOtherGroup;
             g.primaryOf = {};
         }),
         false},
        // A directory's "domain users": nobody else is seen, the name tells.
        {"a_directorys_shared_primary_group", but([](GroupFacts& g) { g.name = "domain users"; }), false},
        {"another_member_listed", but([](GroupFacts& g) { g.listed = {kUser, kOtherUser}; }), false},
        {"a_listed_name_that_names_no_account", but([](GroupFacts& g) { g.listed = {kUnknownAccount}; }), false},
        {"another_account_has_it_as_primary", but([](GroupFacts& g) { g.primaryOf = {kUser, kOtherUser}; }), false},
        {"no_name", but([](GroupFacts& g) {
             g.name = "";
             g.ownerName = "";
         }),
         false},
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
    const EntryOwnership folder{.owner = kUser,
                                .mode = row.mode,
                                .groupIsOwnersAlone = row.groupIsOwnersAlone,
                                .accessList = row.list,
                                .groupName = "ann"};
    EXPECT_EQ(OthersMayWriteIn(folder), row.othersMayWrite);
    EXPECT_EQ(IsPrivateFolder(folder, kUser), !row.othersMayWrite);
    EXPECT_EQ(MayPassThrough(folder, kUser), !row.othersMayWrite);
    if (row.othersMayWrite)
        EXPECT_EQ(FolderProblem(folder, kUser), row.problem);
}

constexpr bool kPrivate = true;
constexpr AccessEntry kColleague{.isGroup = false, .id = kOtherUser, .rights = 07};
constexpr AccessEntry kTeam{.isGroup = true, .id = kOtherGroup, .rights = 07};

const AccessListCase kAccessListCases[] = {
    // setfacl -m u:colleague:rwx on a 0700 folder: group::--- mask::rwx.
    {"user_entry",
     040770,
     kPrivate,
     {.owningGroupRights = 0, .mask = 07, .named = {kColleague}},
     true,
     ValuesProblem::OthersMayWrite},
    {"group_entry",
     040770,
     kPrivate,
     {.owningGroupRights = 0, .mask = 07, .named = {kTeam}},
     true,
     ValuesProblem::OthersMayWrite},
    {"user_entry_masked_to_read",
     040750,
     kPrivate,
     {.owningGroupRights = 0, .mask = 05, .named = {kColleague}},
     false,
     {}},
    {"user_entry_that_only_reads",
     040750,
     kPrivate,
     {.owningGroupRights = 0, .mask = 05, .named = {{.isGroup = false, .id = kOtherUser, .rights = 05}}},
     false,
     {}},
    {"the_owner_named",
     040770,
     kPrivate,
     {.owningGroupRights = 0, .mask = 07, .named = {{.isGroup = false, .id = kUser, .rights = 07}}},
     false,
     {}},
    {"the_owners_private_group_named",
     040770,
     kPrivate,
     {.owningGroupRights = 0,
      .mask = 07,
      .named = {{.isGroup = true, .id = kGroup, .rights = 07, .groupIsOwnersPrivate = kPrivate}}},
     false,
     {}},
    // The owning group's own entry decides, after the mask, never the mask.
    {"owning_group_writes_private",
     040770,
     kPrivate,
     {.owningGroupRights = 07, .mask = 07, .named = {kColleague}},
     true,
     ValuesProblem::OthersMayWrite},
    {"owning_private_group_alone", 040770, kPrivate, {.owningGroupRights = 07, .mask = 07}, false, {}},
    {"owning_shared_group_writes",
     040770,
     !kPrivate,
     {.owningGroupRights = 07, .mask = 07},
     true,
     ValuesProblem::GroupNotPrivate},
    {"owning_shared_group_masked", 040750, !kPrivate, {.owningGroupRights = 07, .mask = 05}, false, {}},
    {"owning_shared_group_reads", 040770, !kPrivate, {.owningGroupRights = 05, .mask = 07}, false, {}},
    {"others_bit", 040777, kPrivate, {.owningGroupRights = 0, .mask = 07}, true, ValuesProblem::OthersMayWrite},
};
INSTANTIATE_TEST_SUITE_P(Entries, AccessListTest, testing::ValuesIn(kAccessListCases),
                         [](const auto& info) { return info.param.name; });

TEST(OthersMayWriteIn, CountsTheStickyFolderAsWritable)
{
    EXPECT_TRUE(OthersMayWriteIn({.owner = 0, .mode = 041777}));
    EXPECT_TRUE(OthersMayWriteIn({.owner = kUser, .mode = 040775}));
    EXPECT_FALSE(OthersMayWriteIn({.owner = kUser, .mode = 040775, .groupIsOwnersAlone = true}));
    EXPECT_FALSE(OthersMayWriteIn({.owner = kUser, .mode = 040755}));
}

// --- A values file already there ------------------------------------------------

TEST(UseOfExistingFile, TakesOverTheSuperUsersLeftoverOnlyInTheUsersOwnFolder)
{
    const struct {
        const char* name;
        ExistingFileFacts file;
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
         FileUse::LeftAlone},
        {"roots_read_only_file",
         {.mode = 0444, .owner = 0, .userMayRead = true, .userMayWrite = false, .folderIsUsersAlone = true},
         FileUse::LeftAlone},
    };
    for (const auto& row : cases)
        EXPECT_EQ(UseOfExistingFile(row.file, kUser), row.use) << row.name;
    EXPECT_EQ(UseOfExistingFile(
                  {.mode = 0644, .owner = 0, .userMayRead = true, .userMayWrite = true, .folderIsUsersAlone = true}, 0),
              FileUse::LoadAndSave)
        << "the super-user's own";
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
    EXPECT_EQ(FolderProblem({.owner = kUser, .mode = 040777}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({.owner = kUser, .mode = 040757}, kUser), ValuesProblem::OthersMayWrite);
    // The user's own folder whose group is not theirs alone: the group is named.
    EXPECT_EQ(FolderProblem({.owner = kUser, .mode = 040775}, kUser), ValuesProblem::GroupNotPrivate);
    EXPECT_EQ(FolderProblem({.owner = 0, .mode = 040775}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({.owner = kOtherUser, .mode = 040775}, kUser), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({.owner = 0, .mode = 040755}, kUser), ValuesProblem::BelongsToRoot);
    EXPECT_EQ(FolderProblem({.owner = kOtherUser, .mode = 040700}, kUser), ValuesProblem::BelongsToAnotherUser);
    EXPECT_EQ(FolderProblem({.owner = kOtherUser, .mode = 040775, .groupIsOwnersAlone = true}, kUser),
              ValuesProblem::BelongsToAnotherUser);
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
