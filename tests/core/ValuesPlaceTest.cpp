#include <gtest/gtest.h>

#include <string>

#include "core/ValuesPlace.h"

using namespace vantrel;

namespace {

struct LocationCase {
    std::string name;
    ValuesFileFacts facts;
    ValuesPlace expected;
};

class ValuesPlaceTest : public testing::TestWithParam<LocationCase> {};

TEST_P(ValuesPlaceTest, ChoosesWhereThePricesLive)
{
    EXPECT_EQ(ChooseValuesPlace(GetParam().facts), GetParam().expected);
    EXPECT_EQ(ChooseValuesPlace(GetParam().facts, ValuesRule::UserDataFolderAlways), ValuesPlace::UserDataFolder)
        << "an installed copy keeps every user's prices in that user's data folder";
}

constexpr auto kBeside = ValuesPlace::BesideExecutable;
constexpr auto kData = ValuesPlace::UserDataFolder;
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
INSTANTIATE_TEST_SUITE_P(Facts, ValuesPlaceTest, testing::ValuesIn(kLocationCases),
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
    EXPECT_EQ(UserDataFolder(GetParam().facts, "Vantrel"), GetParam().expected);
}

const std::string kLatin1Home = "/home/caf\xE9";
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

}  // namespace
