/*
 * Checks the rules for where a user's prices are kept and whether a file or folder that is found
 * may be used. Each function takes facts already gathered (an entry's kind and rights, environment
 * values, owner and mode bits, group and access-list details, sizes and ages) and returns a
 * decision, a path or a message, so the tests need no real files. ChooseValuesLocation picks
 * between the executable's folder and the data folder, and UserDataFolder builds the data folder's
 * path. The ownership checks decide which folders may be crossed, used or followed. The remaining
 * functions settle an existing file's use, the modes of new files, leftovers of saves and the
 * texts the user sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ValuesLocation.h"

using namespace vantrel;

namespace {

struct LocationCase {
    std::string name;
    // Rows with five facts leave the last two, the shared-folder facts, at the struct's defaults.
    ValuesFileFacts facts;
    ValuesLocation expected;
};

class ValuesLocationTest : public testing::TestWithParam<LocationCase> {};

TEST_P(ValuesLocationTest, ChoosesWhereThePricesLive)
{
    // The rows show the default rule. A foreign link, or the executable itself, always sends the
    // prices to the data folder, and so does a file that others may write but this user may not. A
    // read-only or writable file stays beside the executable even in a locked folder. A missing
    // entry, or a folder or pipe of that name, stays beside it only when the folder is writable.
    // In a folder others may write, a file is used only when it is the user's own.
    EXPECT_EQ(ChooseValuesLocation(GetParam().facts), GetParam().expected);
    // With UserDataFolderAlways the facts do not matter: every row gives the data folder.
    EXPECT_EQ(ChooseValuesLocation(GetParam().facts, ValuesRule::UserDataFolderAlways), ValuesLocation::UserDataFolder)
        << "an installed copy keeps every user's prices in that user's data folder";
}

constexpr auto kBeside = ValuesLocation::BesideExecutable;
constexpr auto kData = ValuesLocation::UserDataFolder;
constexpr auto kMissing = ValuesEntry::Missing;
constexpr auto kFile = ValuesEntry::RegularFile;
constexpr auto kForeignLink = ValuesEntry::ForeignLink;
constexpr auto kOther = ValuesEntry::Other;

// Facts: entry, the executable itself, folder writable, anyone may write the
// file, this user may write it, others may write the folder, the file is the
// user's own.
const LocationCase kLocationCases[] = {
    {"writable_folder_no_file", {kMissing, false, true, false, false}, kBeside},
    {"writable_folder_own_file", {kFile, false, true, true, true}, kBeside},
    {"writable_folder_read_only_file", {kFile, false, true, false, false}, kBeside},
    {"writable_folder_folder_or_pipe_of_that_name", {kOther, false, true, false, false}, kBeside},
    {"writable_folder_file_only_others_may_write", {kFile, false, true, true, false}, kData},
    {"writable_folder_another_users_link", {kForeignLink, false, true, false, false}, kData},
    {"locked_folder_no_file", {kMissing, false, false, false, false}, kData},
    {"locked_folder_own_file", {kFile, false, false, true, true}, kBeside},
    {"locked_folder_read_only_file", {kFile, false, false, false, false}, kBeside},
    {"locked_folder_folder_or_pipe_of_that_name", {kOther, false, false, false, false}, kData},
    {"locked_folder_file_only_others_may_write", {kFile, false, false, true, false}, kData},
    {"locked_folder_another_users_link", {kForeignLink, false, false, false, false}, kData},
    {"the_executable_itself", {kFile, true, true, true, true}, kData},
    {"the_executable_itself_read_only", {kFile, true, false, false, false}, kData},
    // A folder others may write (/tmp, a team's folder): a stranger's file is
    // never loaded, whatever its rights; the user's own is.
    {"shared_folder_own_file", {kFile, false, true, true, true, true, true}, kBeside},
    {"shared_folder_strangers_file_the_user_may_write", {kFile, false, true, true, true, true, false}, kData},
    {"shared_folder_strangers_read_only_file", {kFile, false, true, false, false, true, false}, kData},
    {"shared_folder_no_file", {kMissing, false, true, false, false, true, false}, kBeside},
    {"own_folder_roots_file_the_user_may_write", {kFile, false, true, true, true, false, false}, kBeside},
};
INSTANTIATE_TEST_SUITE_P(Facts, ValuesLocationTest, testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return info.param.name; });

// --- The data folder from the environment ------------------------------------

struct HomeCase {
    std::string name;
    HomeFacts facts;
    std::string expected;
};

// Facts: HOME, XDG_DATA_HOME, the account's home, HOME is the user's, the
// data home is another user's, the super-user runs.

class UserDataFolderTest : public testing::TestWithParam<HomeCase> {};

TEST_P(UserDataFolderTest, ComesFromTheUsersOwnHome)
{
    // The second argument is the folder's last part, appended to the data home.
    EXPECT_EQ(UserDataFolder(GetParam().facts, "Vantrel"), GetParam().expected);
}

// The é is the single Latin-1 byte 0xE9, which is not valid UTF-8, so the path must come back byte
// for byte.
const std::string kLatin1Home = "/home/caf\xE9";
// HOME is used when it is absolute and the user's own, without its trailing slash. Otherwise the
// account's home is used, and when neither gives an absolute path the result is empty. An absolute
// XDG_DATA_HOME takes the place of ".local/share" under the home; a relative or empty one is
// ignored, and so is one that belongs to another user. When the super-user's HOME is not its own,
// both variables are ignored and its account home is used. A home of "/" gives "/.local/share"
// with no doubled slash.
const HomeCase kHomeCases[] = {
    {"home", {"/home/ann", std::nullopt, "/home/ann", true}, "/home/ann/.local/share/Vantrel"},
    {"home_with_a_trailing_slash", {"/home/ann/", std::nullopt, "/home/ann", true}, "/home/ann/.local/share/Vantrel"},
    {"home_named_in_latin1_bytes",
     {kLatin1Home, std::nullopt, kLatin1Home, true},
     kLatin1Home + "/.local/share/Vantrel"},
    {"absolute_data_home", {"/home/ann", "/srv/ann/data", "/home/ann", true}, "/srv/ann/data/Vantrel"},
    {"relative_data_home_ignored", {"/home/ann", "data", "/home/ann", true}, "/home/ann/.local/share/Vantrel"},
    {"empty_data_home_ignored", {"/home/ann", "", "/home/ann", true}, "/home/ann/.local/share/Vantrel"},
    {"home_unset", {std::nullopt, std::nullopt, "/home/ann", false}, "/home/ann/.local/share/Vantrel"},
    {"home_empty", {"", std::nullopt, "/home/ann", false}, "/home/ann/.local/share/Vantrel"},
    {"home_relative", {"ann", std::nullopt, "/home/ann", false}, "/home/ann/.local/share/Vantrel"},
    {"home_unset_data_home_set", {std::nullopt, "/srv/data", "/home/ann", false}, "/srv/data/Vantrel"},
    {"account_home_is_the_root_folder", {std::nullopt, std::nullopt, "/", false}, "/.local/share/Vantrel"},
    // The super-user with a user's environment (sudo -E): root's own home.
    {"home_of_another_user",
     {"/home/ann", "/home/ann/.local/share", "/root", false, true, true},
     "/root/.local/share/Vantrel"},
    {"no_home_at_all", {std::nullopt, std::nullopt, "", false}, ""},
    {"another_users_home_and_no_account_home", {"/home/ann", std::nullopt, "", false}, ""},
    {"relative_account_home", {std::nullopt, std::nullopt, "home", false}, ""},
    // su without "-": the user's own HOME, another user's XDG_DATA_HOME.
    {"another_users_data_home_ignored",
     {"/home/bob", "/home/ann/.local/share", "/home/bob", true, true},
     "/home/bob/.local/share/Vantrel"},
    // A kiosk: a home of root's the user may not write, a data home of their own.
    {"own_data_home_in_a_home_of_roots",
     {"/home/kiosk", "/srv/kiosk/data", "/home/kiosk", false, false},
     "/srv/kiosk/data/Vantrel"},
    {"another_users_data_home_in_a_home_of_roots",
     {"/home/kiosk", "/home/ann/data", "/home/kiosk", false, true},
     "/home/kiosk/.local/share/Vantrel"},
    {"super_user_with_a_users_home_and_own_looking_data_home",
     {"/home/ann", "/srv/data", "/root", false, false, true},
     "/root/.local/share/Vantrel"},
    {"super_user_with_its_own_data_home", {"/root", "/srv/data", "/root", true, false, true}, "/srv/data/Vantrel"},
};
INSTANTIATE_TEST_SUITE_P(Environments, UserDataFolderTest, testing::ValuesIn(kHomeCases),
                         [](const auto& info) { return info.param.name; });

// --- Owners and modes ----------------------------------------------------------

struct OwnershipCase {
    std::string name;
    // The modes carry the st_mode type bits: 04xxxx is a folder and 0120xxx a symbolic link. A
    // third field, where given, says the folder's group holds its owner alone.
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

// A folder may be passed through when it belongs to the user or to root and nobody else may write
// it, with a sticky bit as the exception. It is private only when it is the user's and nobody else
// may write it, sticky bit or not. A link is followed only when the user or root owns it. A group
// write bit lets others in unless the group holds the owner alone, the others' write bit always
// does, and a set-group-ID bit changes nothing.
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
    // 0120777 carries the symbolic-link type bits.
    EXPECT_TRUE(IsPrivateFolder({0, 040700}, 0));
    EXPECT_FALSE(IsPrivateFolder({kUser, 040700}, 0)) << "root never uses a user's data folder";
    EXPECT_FALSE(MayFollowLink({kUser, 0120777}, 0)) << "nor follows a user's link";
}

constexpr std::uint32_t kGroup = 1000;
constexpr std::uint32_t kOtherGroup = 100;

TEST(IsOwnersPrivateGroup, OnlyWhenEverythingKnownSaysSo)
{
    // ann's user private group, as useradd --user-group makes it.
    const GroupFacts own{true, kGroup, "ann", kGroup, "ann", {}, {kUser}};
    // A group counts as the owner's private one only when all of these hold: the group database
    // was read, the group is the owner's primary group, its name is not empty and equals the
    // owner's, it lists no member but the owner, and no account but the owner has it as primary.
    // An empty list of accounts still passes, but a listed name that matches no account fails.
    const struct {
        const char* name;
        GroupFacts group;
        bool isPrivate;
    } cases[] = {
        {"user_private_group", own, true},
        {"also_listed_as_its_member", {true, kGroup, "ann", kGroup, "ann", {kUser}, {kUser}}, true},
        {"enumeration_lists_no_account", {true, kGroup, "ann", kGroup, "ann", {}, {}}, true},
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
    // The list's first two values are the owning group's entry and the mask. Each AccessEntry
    // holds whether it names a group, the ID, its rights and, where given, whether that group is
    // the owner's private one.
    AccessList list;
    bool othersMayWrite;
    ValuesProblem problem;
};

class AccessListTest : public testing::TestWithParam<AccessListCase> {};

TEST_P(AccessListTest, CountsEveryEntryButTheOwnersPrivateGroupAsOthers)
{
    const AccessListCase& row = GetParam();
    // The last two fields are the access list and the owning group's name.
    const EntryOwnership folder{kUser, row.mode, row.groupIsOwnersAlone, row.list, "ann"};
    EXPECT_EQ(OthersMayWriteIn(folder), row.othersMayWrite);
    // For a folder of the user's with no sticky bit, being private and being passable both come
    // down to no one else being able to write it.
    EXPECT_EQ(IsPrivateFolder(folder, kUser), !row.othersMayWrite);
    EXPECT_EQ(MayPassThrough(folder, kUser), !row.othersMayWrite);
    // FolderProblem is checked only on the rows where others may write.
    if (row.othersMayWrite)
        EXPECT_EQ(FolderProblem(folder), row.problem);
}

constexpr bool kPrivate = true;
// A named user and a named group with full rights, neither of which is the owner or the owner's
// private group.
constexpr AccessEntry kColleague{false, kOtherUser, 07};
constexpr AccessEntry kTeam{true, kOtherGroup, 07};

// A named user or group whose rights still include write after the mask lets others in, unless it
// is the owner or the owner's private group. The owning group's entry counts only after the mask,
// and only when the group is not the owner's alone; FolderProblem then reports GroupNotPrivate. A
// mask of 05 takes the write right from every entry, and the others' write bit always counts.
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

TEST(FolderProblem, NamesTheGroupOnlyWhereItAloneLetsOthersIn)
{
    EXPECT_EQ(FolderProblem({kUser, 040775}), ValuesProblem::GroupNotPrivate);
    // When the others' bit is set, the answer is OthersMayWrite, even if the group may also write.
    EXPECT_EQ(FolderProblem({kUser, 040777}), ValuesProblem::OthersMayWrite);
    EXPECT_EQ(FolderProblem({kUser, 040757}), ValuesProblem::OthersMayWrite);
    // A root folder of 0755 is reported as BelongsToRoot, although no one else may write it.
    EXPECT_EQ(FolderProblem({0, 040755}), ValuesProblem::BelongsToRoot);
    EXPECT_EQ(FolderProblem({kOtherUser, 040700}), ValuesProblem::BelongsToAnotherUser);
}

TEST(OthersMayWriteIn, CountsTheStickyFolderAsWritable)
{
    // The sticky bit only stops others from removing or renaming entries they do not own; they can
    // still create files. So the folder counts as writable here, even though MayPassThrough lets
    // it be crossed.
    EXPECT_TRUE(OthersMayWriteIn({0, 041777}));
    EXPECT_TRUE(OthersMayWriteIn({kUser, 040775}));
    EXPECT_FALSE(OthersMayWriteIn({kUser, 040775, kGroupOfItsOwner}));
    EXPECT_FALSE(OthersMayWriteIn({kUser, 040755}));
}

// --- A values file already there ------------------------------------------------

TEST(UseOfExistingFile, TakesOverTheSuperUsersLeftoverOnlyInTheUsersOwnFolder)
{
    // The caller's own file is loaded and saved only when the caller may both read and write it. A
    // file of root's that the caller may read is loaded and replaced, but only in the data folder
    // and only when its mode lets root write it. Anything else, another user's file included, is
    // left alone.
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
        {"another_users_file_in_the_data_folder", {0644, kOtherUser, true, false, true}, FileUse::LeftAlone},
        {"roots_read_only_file", {0444, 0, true, false, true}, FileUse::LeftAlone},
    };
    for (const auto& row : cases)
        EXPECT_EQ(UseOfExistingFile(row.file, kUser), row.use) << row.name;
    // When the super-user itself calls, root's file is its own file again.
    EXPECT_EQ(UseOfExistingFile({0644, 0, true, true, true}, 0), FileUse::LoadAndSave) << "the super-user's own";
}

TEST(AsideName, SaysWhoseTheFolderIs)
{
    // The suffix names the owner: root by that word, any other uid by its number.
    EXPECT_EQ(AsideName("Vantrel", 0), "Vantrel.made-by-root");
    EXPECT_EQ(AsideName("Vantrel", kOtherUser), "Vantrel.made-by-uid-1001");
}

TEST(MovedAsideText, SaysWhereTheFolderWentAndWhetherItsPricesCame)
{
    // The last argument says whether prices were loaded from the moved folder and decides how the
    // sentence ends; the uid decides between root and another user.
    EXPECT_EQ(MovedAsideText("/home/ann/.local/share/Vantrel", "/home/ann/.local/share/Vantrel.made-by-root", 0, true),
              "\"/home/ann/.local/share/Vantrel\" belonged to root and was moved aside to "
              "\"/home/ann/.local/share/Vantrel.made-by-root\"; its prices were loaded.");
    EXPECT_EQ(MovedAsideText("/d/Vantrel", "/d/Vantrel.made-by-uid-1001", kOtherUser, false),
              "\"/d/Vantrel\" belonged to another user and was moved aside to \"/d/Vantrel.made-by-uid-1001\"; it "
              "held no prices that could be loaded.");
}

// --- What the user is told --------------------------------------------------------

TEST(ValuesLossText, NamesThePlaceAndTheReasonInPlainWords)
{
    // A ValuesLoss holds the problem, the path, the system's message and, where needed, the
    // group's name. The moment chooses between "will not be kept" and "were not saved". In these
    // rows the system's message appears in parentheses only for CannotWrite, and only
    // GroupNotPrivate names a group.
    const struct {
        ValuesLoss loss;
        LossMoment moment;
        std::string text;
    } cases[] = {
        {{ValuesProblem::OthersMayWrite, "/home/ann/.local", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: another user may write \"/home/ann/.local\""},
        {{ValuesProblem::GroupNotPrivate, "/home/ann/.local/share", "", "domain users"},
         LossMoment::AtStart,
         "Your prices will not be kept: the group \"domain users\" is not yours alone, and it may write "
         "\"/home/ann/.local/share\""},
        {{ValuesProblem::BelongsToRoot, "/home/ann/.local/share/Vantrel", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ann/.local/share/Vantrel\" belongs to root"},
        {{ValuesProblem::DoesNotExist, "/home/ghost", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ghost\" does not exist"},
        {{ValuesProblem::NoHome, "", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: no home folder is known for this account"},
        {{ValuesProblem::CannotWrite, "/opt/v/vantrel.dat", "No space left on device"},
         LossMoment::AtEnd,
         "Your prices were not saved: \"/opt/v/vantrel.dat\" could not be written (No space left on device)"},
        {{ValuesProblem::FolderGone, "/opt/v/vantrel.dat", ""},
         LossMoment::AtEnd,
         "Your prices were not saved: the folder of \"/opt/v/vantrel.dat\" was removed while Vantrel ran"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ValuesLossText(row.loss, row.moment), row.text);
}

TEST(IsLoss, AFileLeftReadOnlyOnPurposeIsNone)
{
    EXPECT_FALSE(IsLoss({}));
    EXPECT_FALSE(IsLoss({ValuesProblem::ReadOnly, "/opt/v/vantrel.dat", ""}));
    EXPECT_TRUE(IsLoss({ValuesProblem::NotAFile, "/opt/v/vantrel.dat", ""}));
}

// --- Modes of what the program creates -----------------------------------------

TEST(CreatedFileMode, AlwaysLeavesTheOwnerReadAndWrite)
{
    // The rows fit (0666 & ~umask) | 0600. A umask of 0222 gives 0444, and the owner's write bit
    // is then added back for 0644; a umask of 0777 gives 0600.
    const struct {
        std::uint32_t umask, mode;
    } cases[] = {{0022, 0644}, {0002, 0664}, {0077, 0600}, {0000, 0666},
                 {0222, 0644}, {0277, 0600}, {0777, 0600}, {0027, 0640}};
    for (const auto& row : cases)
        EXPECT_EQ(CreatedFileMode(row.umask), row.mode) << std::oct << "umask " << row.umask;
}

TEST(OverwriteInPlaceWhenFull, OnlyAFileOfAWholeRecordThatMayBeWrittenInPlace)
{
    // Only a LoadAndSave file that holds at least one whole 80-byte record (80 and 4096 bytes
    // here) is overwritten in place.
    EXPECT_TRUE(OverwriteInPlaceWhenFull(FileUse::LoadAndSave, 80));
    EXPECT_TRUE(OverwriteInPlaceWhenFull(FileUse::LoadAndSave, 4096));
    EXPECT_FALSE(OverwriteInPlaceWhenFull(FileUse::LoadAndSave, 79)) << "the rest would need room";
    EXPECT_FALSE(OverwriteInPlaceWhenFull(FileUse::LoadAndReplace, 80)) << "root's file is only replaced";
    EXPECT_FALSE(OverwriteInPlaceWhenFull(FileUse::LeftAlone, 80));
}

// --- Leftovers of cut-short saves ----------------------------------------------

struct LeftoverCase {
    std::string name;
    std::string fileName;
    // The facts, in row order: a regular file, owned by the user, its link count, its size in
    // bytes, and its age.
    LeftoverFacts facts;
    bool leftover;
};

class LeftoverTest : public testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverTest, ClearsOnlyTheProgramsOwnOldTemporaryFiles)
{
    // The second argument is the values file's own name, from which the temporary names are built.
    EXPECT_EQ(IsLeftover(GetParam().fileName, "vantrel.dat", GetParam().facts), GetParam().leftover);
}

constexpr LeftoverFacts kOld{true, true, 1, 80, 3600};
// A leftover is named after the file plus ".saving-" and exactly six letters or digits. It must be
// a regular file of the user's with one link, no larger than one 80-byte record, and older than
// 600 (600 is still too recent, 3600 is old enough). Anything else is kept, the user's own backup
// included.
const LeftoverCase kLeftoverCases[] = {
    {"old_own_temporary", "vantrel.dat.saving-aB3dE9", kOld, true},
    {"empty_old_own_temporary", "vantrel.dat.saving-zzzzzz", {true, true, 1, 0, 3600}, true},
    {"recent_one_of_a_save_still_running", "vantrel.dat.saving-aB3dE9", {true, true, 1, 80, 5}, false},
    {"just_under_ten_minutes", "vantrel.dat.saving-aB3dE9", {true, true, 1, 80, 600}, false},
    {"another_users", "vantrel.dat.saving-aB3dE9", {true, false, 1, 80, 3600}, false},
    {"with_a_second_name", "vantrel.dat.saving-aB3dE9", {true, true, 2, 80, 3600}, false},
    {"longer_than_a_record", "vantrel.dat.saving-aB3dE9", {true, true, 1, 81, 3600}, false},
    {"a_folder", "vantrel.dat.saving-aB3dE9", {false, true, 1, 0, 3600}, false},
    {"five_letters", "vantrel.dat.saving-aB3dE", kOld, false},
    {"seven_letters", "vantrel.dat.saving-aB3dE9x", kOld, false},
    {"other_characters", "vantrel.dat.saving-aB3-E9", kOld, false},
    {"a_backup_of_the_users", "vantrel.dat.backup", kOld, false},
    {"another_programs_pattern", "vantrel.dat.aB3dE9", kOld, false},
    {"another_name", "vantrel.dax.saving-aB3dE9", kOld, false},
    {"the_file_itself", "vantrel.dat", kOld, false},
};
INSTANTIATE_TEST_SUITE_P(Files, LeftoverTest, testing::ValuesIn(kLeftoverCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
