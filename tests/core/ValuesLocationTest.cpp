#include <gtest/gtest.h>

#include <string>

#include "core/ValuesLocation.h"

using namespace vantrel;

namespace {

struct LocationCase {
    std::string name;
    ValuesFileFacts facts;
    ValuesLocation expected;
};

class ValuesLocationTest : public testing::TestWithParam<LocationCase> {};

TEST_P(ValuesLocationTest, ChoosesWhereThePricesLive)
{
    EXPECT_EQ(ChooseValuesLocation(GetParam().facts), GetParam().expected);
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
// file, this user may write it.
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
};
INSTANTIATE_TEST_SUITE_P(Facts, ValuesLocationTest, testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return info.param.name; });

// --- The data folder from the environment ------------------------------------

struct HomeCase {
    std::string name;
    HomeFacts facts;
    std::string expected;
};

class UserDataFolderTest : public testing::TestWithParam<HomeCase> {};

TEST_P(UserDataFolderTest, ComesFromTheUsersOwnHome)
{
    EXPECT_EQ(UserDataFolder(GetParam().facts, "Vantrel"), GetParam().expected);
}

const std::string kLatin1Home = "/home/caf\xE9";
const HomeCase kHomeCases[] = {
    {"home", {"/home/ann", std::nullopt, "/home/ann", true}, "/home/ann/.local/share/Vantrel"},
    {"home_with_a_trailing_slash", {"/home/ann/", std::nullopt, "/home/ann", true}, "/home/ann/.local/share/Vantrel"},
    {"home_named_in_latin1_bytes", {kLatin1Home, std::nullopt, kLatin1Home, true},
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
    {"home_of_another_user", {"/home/ann", "/home/ann/.local/share", "/root", false}, "/root/.local/share/Vantrel"},
    {"no_home_at_all", {std::nullopt, std::nullopt, "", false}, ""},
    {"another_users_home_and_no_account_home", {"/home/ann", std::nullopt, "", false}, ""},
    {"relative_account_home", {std::nullopt, std::nullopt, "home", false}, ""},
};
INSTANTIATE_TEST_SUITE_P(Environments, UserDataFolderTest, testing::ValuesIn(kHomeCases),
                         [](const auto& info) { return info.param.name; });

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
};
INSTANTIATE_TEST_SUITE_P(Entries, OwnershipTest, testing::ValuesIn(kOwnershipCases),
                         [](const auto& info) { return info.param.name; });

TEST(OwnershipTest, TheSuperUsersOwnFoldersArePrivateToIt)
{
    EXPECT_TRUE(IsPrivateFolder({0, 040700}, 0));
    EXPECT_FALSE(IsPrivateFolder({kUser, 040700}, 0)) << "root never uses a user's data folder";
    EXPECT_FALSE(MayFollowLink({kUser, 0120777}, 0)) << "nor follows a user's link";
}

// --- Modes of what the program creates -----------------------------------------

TEST(CreatedFileMode, AlwaysLeavesTheOwnerReadAndWrite)
{
    const struct {
        std::uint32_t umask, mode;
    } cases[] = {{0022, 0644}, {0002, 0664}, {0077, 0600}, {0000, 0666}, {0222, 0644}, {0277, 0600}, {0777, 0600},
                 {0027, 0640}};
    for (const auto& row : cases)
        EXPECT_EQ(CreatedFileMode(row.umask), row.mode) << std::oct << "umask " << row.umask;
}

// --- Leftovers of cut-short saves ----------------------------------------------

struct LeftoverCase {
    std::string name;
    std::string fileName;
    LeftoverFacts facts;
    bool leftover;
};

class LeftoverTest : public testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverTest, ClearsOnlyTheProgramsOwnOldTemporaryFiles)
{
    EXPECT_EQ(IsLeftover(GetParam().fileName, "vantrel.dat", GetParam().facts), GetParam().leftover);
}

constexpr LeftoverFacts kOld{true, true, 1, 80, 3600};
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
