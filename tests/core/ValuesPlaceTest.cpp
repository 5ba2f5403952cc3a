/*
 * Checks where prices are stored. ChooseValuesPlace takes ValuesFileFacts about the prices file
 * beside the executable and its folder, with an optional ValuesRule, and returns BesideExecutable
 * or UserDataFolder. UserDataFolder builds the data folder's path from HomeFacts and a program
 * name, and returns an empty string where no usable home is found. Both suites are tables run
 * through value-parameterized tests, with each row named after its case.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ValuesPlace.h"

using namespace vantrel;

namespace {

// name becomes the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct LocationCase {
    std::string name;
    ValuesFileFacts facts;
    ValuesPlace expected;
};

class ValuesPlaceTest : public testing::TestWithParam<LocationCase> {};

TEST_P(ValuesPlaceTest, ChoosesWhereThePricesLive)
{
    // This is a copy, because folderIsUsersOwn is changed further down.
    ValuesFileFacts facts = GetParam().facts;
    // With no rule given, the choice follows the row's facts alone.
    EXPECT_EQ(ChooseValuesPlace(facts), GetParam().expected);
    // UserDataFolderAlways ignores the facts: even rows that keep prices beside the executable by
    // default give the data folder.
    EXPECT_EQ(ChooseValuesPlace(facts, ValuesRule::UserDataFolderAlways), ValuesPlace::UserDataFolder)
        << "an installed copy keeps every user's prices in that user's data folder";
    // No row sets folderIsUsersOwn, so under this rule every row goes to the data folder, whatever
    // the other facts say.
    EXPECT_EQ(ChooseValuesPlace(facts, ValuesRule::BesideUsersOwnFolderFirst), ValuesPlace::UserDataFolder)
        << "a folder made for the machine (Program Files), writable or not, keeps no one's prices";
    // Once the folder is the user's own, BesideUsersOwnFolderFirst gives the same answer as the
    // default choice for every row.
    facts.folderIsUsersOwn = true;
    EXPECT_EQ(ChooseValuesPlace(facts, ValuesRule::BesideUsersOwnFolderFirst), GetParam().expected)
        << "in the user's own folder the zip's copy keeps them as a copy run from its folder does";
}

// Short names keep each row of the table on one or a few lines.
constexpr auto kBeside = ValuesPlace::BesideExecutable;
constexpr auto kData = ValuesPlace::UserDataFolder;
constexpr auto kMissing = ValuesEntry::Missing;
constexpr auto kFile = ValuesEntry::RegularFile;
constexpr auto kForeignLink = ValuesEntry::ForeignLink;
constexpr auto kOther = ValuesEntry::Other;

// Each row names the facts that hold; the others are false.
const LocationCase kLocationCases[] = {
    {"writable_folder_no_file", {.entry = kMissing, .folderWritable = true}, kBeside},
    {"writable_folder_own_file",
     {.entry = kFile, .folderWritable = true, .anyoneMayWriteFile = true, .userMayWriteFile = true},
     kBeside},
    {"writable_folder_read_only_file", {.entry = kFile, .folderWritable = true}, kBeside},
    {"writable_folder_folder_or_pipe_of_that_name", {.entry = kOther, .folderWritable = true}, kBeside},
    {"writable_folder_file_only_others_may_write",
     {.entry = kFile, .folderWritable = true, .anyoneMayWriteFile = true},
     kData},
    {"writable_folder_another_users_link", {.entry = kForeignLink, .folderWritable = true}, kData},
    {"locked_folder_no_file", {.entry = kMissing}, kData},
    {"locked_folder_own_file", {.entry = kFile, .anyoneMayWriteFile = true, .userMayWriteFile = true}, kBeside},
    {"locked_folder_read_only_file", {.entry = kFile}, kBeside},
    {"locked_folder_folder_or_pipe_of_that_name", {.entry = kOther}, kData},
    {"locked_folder_file_only_others_may_write", {.entry = kFile, .anyoneMayWriteFile = true}, kData},
    {"locked_folder_another_users_link", {.entry = kForeignLink}, kData},
    {"the_executable_itself",
     {.entry = kFile,
      .isTheExecutable = true,
      .folderWritable = true,
      .anyoneMayWriteFile = true,
      .userMayWriteFile = true},
     kData},
    {"the_executable_itself_read_only", {.entry = kFile, .isTheExecutable = true}, kData},
    // A folder others may write (/tmp, a team's folder): a stranger's file is
    // never loaded, whatever its rights; the user's own is.
    {"shared_folder_own_file",
     {.entry = kFile,
      .folderWritable = true,
      .anyoneMayWriteFile = true,
      .userMayWriteFile = true,
      .othersMayWriteFolder = true,
      .fileIsUsersOwn = true},
     kBeside},
    {"shared_folder_strangers_file_the_user_may_write",
     {.entry = kFile,
      .folderWritable = true,
      .anyoneMayWriteFile = true,
      .userMayWriteFile = true,
      .othersMayWriteFolder = true},
     kData},
    {"shared_folder_strangers_read_only_file",
     {.entry = kFile, .folderWritable = true, .othersMayWriteFolder = true},
     kData},
    {"shared_folder_no_file", {.entry = kMissing, .folderWritable = true, .othersMayWriteFolder = true}, kBeside},
    {"own_folder_roots_file_the_user_may_write",
     {.entry = kFile, .folderWritable = true, .anyoneMayWriteFile = true, .userMayWriteFile = true},
     kBeside},
};
// Read across, the table gives this rule. The data folder is chosen when the file is the
// executable, is another user's link, may be written by others but not by the user, or sits in a
// folder others may write and is not the user's own. It is also chosen when a locked folder has no
// regular file there. Every other row stays beside the executable, including a read-only file, a
// missing file in a writable folder, and a folder or pipe of that name in a writable one.
INSTANTIATE_TEST_SUITE_P(Facts, ValuesPlaceTest, testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return info.param.name; });

// --- The data folder from the environment ------------------------------------

struct HomeCase {
    std::string name;
    HomeFacts facts;
    // expected is the whole path, or empty where no data folder can be named.
    std::string expected;
};

class UserDataFolderTest : public testing::TestWithParam<HomeCase> {};

TEST_P(UserDataFolderTest, ComesFromTheUsersOwnHome)
{
    // The second argument becomes the last part of every non-empty result.
    EXPECT_EQ(UserDataFolder(GetParam().facts, "Vantrel"), GetParam().expected);
}

// The home's name holds a byte above 0x7F, so the row checks that the bytes reach the result
// unchanged.
const std::string kLatin1Home = "/home/caf\xE9";
// Home side of the rule: home is used only where homeIsUsersOwn holds, with a trailing slash
// dropped. Otherwise accountHome is used if it is absolute, and an empty or relative one gives an
// empty result. The path then takes "/.local/share/" and the name, with no doubled slash when the
// home is the root folder.
const HomeCase kHomeCases[] = {
    {"home",
     {.home = "/home/ann", .accountHome = "/home/ann", .homeIsUsersOwn = true},
     "/home/ann/.local/share/Vantrel"},
    {"home_with_a_trailing_slash",
     {.home = "/home/ann/", .accountHome = "/home/ann", .homeIsUsersOwn = true},
     "/home/ann/.local/share/Vantrel"},
    {"home_named_in_latin1_bytes",
     {.home = kLatin1Home, .accountHome = kLatin1Home, .homeIsUsersOwn = true},
     kLatin1Home + "/.local/share/Vantrel"},
    {"absolute_data_home",
     {.home = "/home/ann", .dataHome = "/srv/ann/data", .accountHome = "/home/ann", .homeIsUsersOwn = true},
     "/srv/ann/data/Vantrel"},
    {"relative_data_home_ignored",
     {.home = "/home/ann", .dataHome = "data", .accountHome = "/home/ann", .homeIsUsersOwn = true},
     "/home/ann/.local/share/Vantrel"},
    {"empty_data_home_ignored",
     {.home = "/home/ann", .dataHome = "", .accountHome = "/home/ann", .homeIsUsersOwn = true},
     "/home/ann/.local/share/Vantrel"},
    {"home_unset", {.accountHome = "/home/ann"}, "/home/ann/.local/share/Vantrel"},
    {"home_empty", {.home = "", .accountHome = "/home/ann"}, "/home/ann/.local/share/Vantrel"},
    {"home_relative", {.home = "ann", .accountHome = "/home/ann"}, "/home/ann/.local/share/Vantrel"},
    {"home_unset_data_home_set", {.dataHome = "/srv/data", .accountHome = "/home/ann"}, "/srv/data/Vantrel"},
    {"account_home_is_the_root_folder", {.accountHome = "/"}, "/.local/share/Vantrel"},
    // The super-user with a user's environment (sudo -E): root's own home.
    {"home_of_another_user",
     {.home = "/home/ann",
      .dataHome = "/home/ann/.local/share",
      .accountHome = "/root",
      .dataHomeIsAnothers = true,
      .superUser = true},
     "/root/.local/share/Vantrel"},
    {"no_home_at_all", {.accountHome = ""}, ""},
    {"another_users_home_and_no_account_home", {.home = "/home/ann", .accountHome = ""}, ""},
    {"relative_account_home", {.accountHome = "home"}, ""},
    // su without "-": the user's own HOME, another user's XDG_DATA_HOME.
    {"another_users_data_home_ignored",
     {.home = "/home/bob",
      .dataHome = "/home/ann/.local/share",
      .accountHome = "/home/bob",
      .homeIsUsersOwn = true,
      .dataHomeIsAnothers = true},
     "/home/bob/.local/share/Vantrel"},
    // A kiosk: a home of root's the user may not write, a data home of their own.
    {"own_data_home_in_a_home_of_roots",
     {.home = "/home/kiosk", .dataHome = "/srv/kiosk/data", .accountHome = "/home/kiosk"},
     "/srv/kiosk/data/Vantrel"},
    {"another_users_data_home_in_a_home_of_roots",
     {.home = "/home/kiosk", .dataHome = "/home/ann/data", .accountHome = "/home/kiosk", .dataHomeIsAnothers = true},
     "/home/kiosk/.local/share/Vantrel"},
    {"super_user_with_a_users_home_and_own_looking_data_home",
     {.home = "/home/ann", .dataHome = "/srv/data", .accountHome = "/root", .superUser = true},
     "/root/.local/share/Vantrel"},
    {"super_user_with_its_own_data_home",
     {.home = "/root", .dataHome = "/srv/data", .accountHome = "/root", .homeIsUsersOwn = true, .superUser = true},
     "/srv/data/Vantrel"},
};
// Data-home side of the rule: dataHome is used as it is, with the name appended, when it is
// non-empty, absolute and not dataHomeIsAnothers. For the super-user it is used only when
// homeIsUsersOwn also holds. For other users it is used even when the home is not theirs, as in
// the kiosk row.
INSTANTIATE_TEST_SUITE_P(Environments, UserDataFolderTest, testing::ValuesIn(kHomeCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
