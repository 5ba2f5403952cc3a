// The Windows store under the engine's rules: where the prices live, which
// files are loaded and saved, and the round trip of the 80 bytes, with the
// owners and access lists the tests give the folders and files.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "WindowsFolder.h"
#include "core/ValuesPlace.h"
#include "platform/values/StoreContract.h"
#include "platform/values/windows/LongPaths.h"
#include "platform/values/windows/Rights.h"

using namespace vantrel;
using testing_support::ReadBytes;
using testing_support::RecordBytes;
using testing_support::SetSecurity;
using testing_support::WriteBytes;

namespace {

// Every slot of kOther differs from kPrices, so a read or a save shows which record was written.
// kOther also carries zeros and 1e300.
const Prices kPrices{1.2345, 1.2351, 1.2349, 1.2360, 1.2372, 1.2368, 1.2380, 1.2391, 1.2388, 1.2400};
const Prices kOther{0.5, 0.25, 0.125, 0, 0, 0, 0, 0, 0, 1e300};

// A protected list for the user, SYSTEM and Administrators. OICI makes each entry pass down to the
// files and folders created inside.
constexpr const wchar_t* kUsersAlone = L"O:<user>D:P(A;OICI;FA;;;<user>)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Builds a HeldValuesFile with an empty folder and loss. HoldFolder fills both in, creating the
// folder when create is true.
HeldValuesFile Hold(const std::filesystem::path& file, bool inUserDataFolder, bool create)
{
    HeldValuesFile held{.file = file, .inUserDataFolder = inUserDataFolder, .folder = {}, .loss = {}};
    HoldFolder(held, create);
    return held;
}

class WindowsStoreTest : public testing_support::WindowsFolder {};

// Repeats a Cyrillic and Chinese folder name until the folder path reaches at least 300
// characters. This pushes the file's path past MAX_PATH.
TEST_F(WindowsStoreTest, PricesSurviveInAUnicodeFolderPastTheOldPathLimit)
{
    std::filesystem::path folder = root() / L"Пользователь" / L"用户";
    while (folder.native().size() < 300)
        folder /= L"Длинная папка 很长的文件夹";
    const std::filesystem::path file = folder / L"Vantrel" / L"Vantrel.dat";
    ASSERT_GT(SystemPath(file).size(), std::size_t(MAX_PATH));

    // Held with create, so the missing folder chain is made. The file itself does not exist until
    // the save.
    const HeldValuesFile held = Hold(file, true, true);
    ASSERT_FALSE(IsLoss(held.loss)) << held.loss.path << ": " << held.loss.detail;
    EXPECT_FALSE(ValuesFileExists(held));
    const ValuesLoss saved = SaveValuesFile(held, kPrices);
    ASSERT_FALSE(IsLoss(saved)) << saved.path << ": " << saved.detail;
    EXPECT_EQ(ReadBytes(file), RecordBytes(kPrices));
    // Only the record is left in the folder, with no stray file from the save.
    EXPECT_EQ(testing_support::Names(file.parent_path()), std::vector<std::wstring>{L"Vantrel.dat"});
    // The user's account owns what the store made, as an elevated run's would.
    EXPECT_TRUE(RightsOf(file).accountsOwn);
    EXPECT_TRUE(RightsOf(file.parent_path()).accountsOwn);

    // A new run, as after a restart.
    const HeldValuesFile again = Hold(file, true, false);
    Prices read{};
    ASSERT_TRUE(ReadValuesFile(again, read));
    EXPECT_EQ(RecordBytes(read), RecordBytes(kPrices));
    ASSERT_FALSE(IsLoss(SaveValuesFile(again, kOther)));
    EXPECT_EQ(ReadBytes(file), RecordBytes(kOther));
}

// A row gives the data folder's list in SDDL and the problem the hold must report.
struct FolderCase {
    const char* name;
    const wchar_t* sddl;
    ValuesProblem problem;
};

class DataFolderTest : public testing_support::WindowsFolder, public testing::WithParamInterface<FolderCase> {};

TEST_P(DataFolderTest, TheDataFolderIsTheUsersAlone)
{
    const FolderCase& row = GetParam();
    const std::filesystem::path folder = root() / L"Vantrel";
    ASSERT_TRUE(std::filesystem::create_directory(SystemPath(folder)));
    VANTREL_SET_SECURITY_OR_SKIP(folder, row.sddl);
    const HeldValuesFile held = Hold(folder / L"Vantrel.dat", true, true);
    EXPECT_EQ(held.loss.problem, row.problem);
    // When the hold finds a problem, the save must report the same problem and create no file.
    if (row.problem != ValuesProblem::None) {
        EXPECT_EQ(SaveValuesFile(held, kPrices).problem, row.problem);
        EXPECT_FALSE(std::filesystem::exists(SystemPath(folder / L"Vantrel.dat")));
    }
}

// Read sharing is accepted. Write or add access for others, an unknown SID as owner, and SYSTEM as
// owner are each reported as a problem.
const FolderCase kFolders[] = {
    {"users_alone", kUsersAlone, ValuesProblem::None},
    {"everyone_reads", L"O:<user>D:P(A;OICI;FA;;;<user>)(A;OICI;FR;;;WD)", ValuesProblem::None},
    {"everyone_writes", L"O:<user>D:P(A;OICI;FA;;;<user>)(A;OICI;FA;;;WD)", ValuesProblem::OthersMayWrite},
    {"users_add_files", L"O:<user>D:P(A;OICI;FA;;;<user>)(A;;0x2;;;BU)", ValuesProblem::OthersMayWrite},
    {"owned_by_another", L"O:S-1-5-21-1-2-3-4242D:P(A;OICI;FA;;;<user>)", ValuesProblem::BelongsToAnotherUser},
    {"owned_by_the_system", L"O:SYD:P(A;OICI;FA;;;<user>)", ValuesProblem::BelongsToRoot},
};

INSTANTIATE_TEST_SUITE_P(Folders, DataFolderTest, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// problem is what ExamineValuesFile must find. loaded says whether ReadValuesFile succeeds, and
// saved says whether the save replaces the file.
struct FileCase {
    const char* name;
    const wchar_t* sddl;  // of the file, in a folder of the user's alone
    bool readOnly;
    ValuesProblem problem;
    bool loaded;
    bool saved;
};

class ExistingFileTest : public testing_support::WindowsFolder, public testing::WithParamInterface<FileCase> {};

TEST_P(ExistingFileTest, AFileIsLoadedAndSavedOnlyWhereTheRulesSay)
{
    const FileCase& row = GetParam();
    const std::filesystem::path folder = root() / L"Vantrel";
    const std::filesystem::path file = folder / L"Vantrel.dat";
    ASSERT_TRUE(std::filesystem::create_directory(SystemPath(folder)));
    // The folder is the user's alone, so only the file's rights and attribute vary between rows.
    ASSERT_EQ(SetSecurity(folder, kUsersAlone), 0u);
    // The file starts as kOther, so a successful save of kPrices shows in its bytes.
    WriteBytes(file, RecordBytes(kOther));
    VANTREL_SET_SECURITY_OR_SKIP(file, row.sddl);
    if (row.readOnly) {
        ASSERT_TRUE(::SetFileAttributesW(SystemPath(file).c_str(), FILE_ATTRIBUTE_READONLY));
    }

    const HeldValuesFile held = Hold(file, true, false);
    ASSERT_FALSE(IsLoss(held.loss));
    EXPECT_EQ(ExamineValuesFile(held).problem, row.problem);
    Prices read{};
    EXPECT_EQ(ReadValuesFile(held, read), row.loaded);
    if (row.loaded) {
        EXPECT_EQ(RecordBytes(read), RecordBytes(kOther));
    }
    const ValuesLoss saved = SaveValuesFile(held, kPrices);
    // A save that is refused must report the same problem that the examine step found.
    EXPECT_EQ(saved.problem, row.saved ? ValuesProblem::None : row.problem) << saved.detail;
    EXPECT_EQ(ReadBytes(file), RecordBytes(row.saved ? kPrices : kOther));
    // Restores the attribute this test set on the file.
    if (row.readOnly)
        ::SetFileAttributesW(SystemPath(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// In these rows a read-only file is neither loaded nor saved. Another account's file is left
// unread but replaced, and a SYSTEM-owned file the user can read is loaded and replaced.
const FileCase kFiles[] = {
    {.name = "users_own",
     .sddl = L"O:<user>D:P(A;;FA;;;<user>)",
     .readOnly = false,
     .problem = ValuesProblem::None,
     .loaded = true,
     .saved = true},
    {.name = "shared_for_reading",
     .sddl = L"O:<user>D:P(A;;FA;;;<user>)(A;;FR;;;BU)",
     .readOnly = false,
     .problem = ValuesProblem::None,
     .loaded = true,
     .saved = true},
    // Left by a run as administrator: taken over by a new file of the user's.
    {.name = "the_systems_readable",
     .sddl = L"O:SYD:P(A;;FR;;;<user>)(A;;FA;;;SY)",
     .readOnly = false,
     .problem = ValuesProblem::None,
     .loaded = true,
     .saved = true},
    // Another account's, in the user's own folder: set aside unread, and the
    // save makes a new file of the user's.
    {.name = "anothers_open_to_all",
     .sddl = L"O:S-1-5-21-1-2-3-4242D:P(A;;FA;;;WD)",
     .readOnly = false,
     .problem = ValuesProblem::None,
     .loaded = false,
     .saved = true},
    {.name = "read_only_on_purpose",
     .sddl = L"O:<user>D:P(A;;FA;;;<user>)",
     .readOnly = true,
     .problem = ValuesProblem::ReadOnly,
     .loaded = false,
     .saved = false},
};

INSTANTIATE_TEST_SUITE_P(Files, ExistingFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// One folder-and-file setup beside the program, and the place the rule must choose for it.
struct PlaceCase {
    const char* name;
    const wchar_t* folderSddl;
    const wchar_t* fileSddl;  // null: no file
    ValuesPlace place;
};

class BesideTest : public testing_support::WindowsFolder, public testing::WithParamInterface<PlaceCase> {};

TEST_P(BesideTest, PricesLiveBesideTheProgramOnlyWhereTheFolderCanHoldThem)
{
    const PlaceCase& row = GetParam();
    const std::filesystem::path folder = root() / L"Portable Vantrel";
    ASSERT_TRUE(std::filesystem::create_directory(SystemPath(folder)));
    const std::filesystem::path program = folder / L"Vantrel.exe";
    // Two bytes written under an .exe name stand in for the program. No program runs.
    WriteBytes(program, "MZ");
    if (row.fileSddl) {
        WriteBytes(folder / L"Vantrel.dat", RecordBytes(kOther));
        VANTREL_SET_SECURITY_OR_SKIP(folder / L"Vantrel.dat", row.fileSddl);
    }
    VANTREL_SET_SECURITY_OR_SKIP(folder, row.folderSddl);
    // Held with inUserDataFolder false and without create, since the folder already exists.
    const HeldValuesFile held = Hold(folder / L"Vantrel.dat", false, false);
    // The facts are gathered for this file and program and decided under
    // BesideUsersOwnFolderFirst. Other tests use the default rule.
    EXPECT_EQ(ChooseValuesPlace(GatherValuesFileFacts(held, program), ValuesRule::BesideUsersOwnFolderFirst),
              row.place);
}

// The file stays beside the program in a folder owned by the user. It also stays beside the
// program in a shared folder when the file there is the user's. A shared folder holding another's
// file sends it to the user's folder, and so does a folder owned by Administrators, even one the
// user may write.
const PlaceCase kPlaces[] = {
    {"users_folder_no_file", kUsersAlone, nullptr, ValuesPlace::BesideExecutable},
    {"users_folder_users_file", kUsersAlone, L"O:<user>D:P(A;;FA;;;<user>)", ValuesPlace::BesideExecutable},
    {"shared_folder_anothers_file", L"O:<user>D:P(A;OICI;FA;;;WD)", L"O:S-1-5-21-1-2-3-4242D:P(A;;FA;;;WD)",
     ValuesPlace::UserDataFolder},
    {"shared_folder_users_file", L"O:<user>D:P(A;OICI;FA;;;WD)", L"O:<user>D:P(A;;FA;;;<user>)",
     ValuesPlace::BesideExecutable},
    // Program Files as an elevated run finds it: it may write there, but the
    // folder is the machine's, and the prices go to the user's own folder.
    {"administrators_folder_the_user_may_write", L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FA;;;<user>)",
     nullptr, ValuesPlace::UserDataFolder},
    {"administrators_folder_users_file", L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FA;;;<user>)",
     L"O:<user>D:P(A;;FA;;;<user>)", ValuesPlace::UserDataFolder},
};

INSTANTIATE_TEST_SUITE_P(Places, BesideTest, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(WindowsStoreTest, TheProgramIsNeverItsOwnValuesFile)
{
    // Without an extension, the program's values name is the program's name with ".dat" added.
    // Holding the program's own path makes the values file and the program one file.
    const std::filesystem::path program = root() / L"Vantrel";
    WriteBytes(program, "MZ");
    // A program without an extension has its values file beside it under
    // its own name plus ".dat"; a link of the values name to the program
    // would be refused the same way, as the same file.
    const HeldValuesFile held = Hold(program, false, false);
    // Under the default rule, the program's own file is never chosen, and the user's folder is
    // used instead.
    EXPECT_EQ(ChooseValuesPlace(GatherValuesFileFacts(held, program)), ValuesPlace::UserDataFolder);
}

// While the held folder is open, renaming it must fail. The save into it must still succeed.
TEST_F(WindowsStoreTest, TheHeldFolderCannotBeMovedAway)
{
    const std::filesystem::path folder = root() / L"Vantrel";
    const HeldValuesFile held = Hold(folder / L"Vantrel.dat", true, true);
    ASSERT_FALSE(IsLoss(held.loss));
    EXPECT_FALSE(::MoveFileExW(SystemPath(folder).c_str(), SystemPath(root() / L"elsewhere").c_str(), 0));
    EXPECT_FALSE(IsLoss(SaveValuesFile(held, kPrices)));
    EXPECT_EQ(ReadBytes(folder / L"Vantrel.dat"), RecordBytes(kPrices));
}

}  // namespace
