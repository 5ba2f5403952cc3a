#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/ValuesSaving.h"

using namespace vantrel;

namespace {

// --- The way a save goes -------------------------------------------------------

struct SaveCase {
    std::string name;
    SaveFacts facts;
    SavePlan plan;
};

class PlanSaveTest : public testing::TestWithParam<SaveCase> {};

TEST_P(PlanSaveTest, ReplacesByANewFileWhereverTheOldMaySurvive)
{
    const SavePlan plan = PlanSave(GetParam().facts);
    const SavePlan& expected = GetParam().plan;
    EXPECT_EQ(plan.method, expected.method);
    EXPECT_EQ(plan.carry, expected.carry);
    EXPECT_EQ(plan.keepOwner, expected.keepOwner);
    EXPECT_EQ(plan.fallback, expected.fallback);
    EXPECT_EQ(plan.whenFull, expected.whenFull);
}

constexpr bool kPresent = true;
constexpr bool kAppendOnly = true;
constexpr bool kBySuperUser = true;
constexpr auto kSave = FileUse::LoadAndSave;
constexpr auto kReplace = FileUse::LoadAndReplace;
constexpr auto kNew = SaveMethod::NewFile;
constexpr auto kOverwrite = SaveMethod::OverwriteInPlace;
constexpr auto kRefuse = SaveMethod::Refuse;

// Facts: a file is there, its use, the folder is append-only, the
// super-user saves, the file's size, the folder's default access list.
// Plan: method, what is carried over, the owner kept, the fallback, the way
// on a full disk.
const SaveCase kSaveCases[] = {
    {"first_save", {false, kSave, false, false}, {kNew, CarryOver::CreatedMode, false, kRefuse}},
    {"first_save_by_the_super_user",
     {false, kSave, false, kBySuperUser},
     {kNew, CarryOver::CreatedMode, false, kRefuse}},
    {"own_file", {kPresent, kSave, false, false}, {kNew, CarryOver::Sharing, false, kOverwrite}},
    {"file_saved_by_the_super_user",
     {kPresent, kSave, false, kBySuperUser},
     {kNew, CarryOver::Sharing, true, kOverwrite}},
    {"roots_leftover_in_the_users_folder",
     {kPresent, kReplace, false, false},
     {kNew, CarryOver::ModeOnly, false, kRefuse}},
    {"append_only_folder_first_save",
     {false, kSave, kAppendOnly, false},
     {SaveMethod::CreateInPlace, CarryOver::CreatedMode, false, kRefuse}},
    {"append_only_folder_own_file",
     {kPresent, kSave, kAppendOnly, false},
     {kOverwrite, CarryOver::CreatedMode, false, kRefuse}},
    {"append_only_folder_roots_leftover",
     {kPresent, kReplace, kAppendOnly, false},
     {kRefuse, CarryOver::CreatedMode, false, kRefuse}},
    // A full disk: the 80 bytes already there take the new ones in place.
    {"own_file_of_a_whole_record",
     {kPresent, kSave, false, false, 80},
     {kNew, CarryOver::Sharing, false, kOverwrite, kOverwrite}},
    {"own_longer_file",
     {kPresent, kSave, false, false, 200},
     {kNew, CarryOver::Sharing, false, kOverwrite, kOverwrite}},
    {"own_short_file", {kPresent, kSave, false, false, 79}, {kNew, CarryOver::Sharing, false, kOverwrite, kRefuse}},
    {"roots_leftover_of_a_whole_record",
     {kPresent, kReplace, false, false, 80},
     {kNew, CarryOver::ModeOnly, false, kRefuse, kRefuse}},
    {"first_save_under_a_default_access_list",
     {false, kSave, false, false, 0, true},
     {kNew, CarryOver::DefaultAccessList, false, kRefuse}},
    {"own_file_under_a_default_access_list",
     {kPresent, kSave, false, false, 80, true},
     {kNew, CarryOver::Sharing, false, kOverwrite, kOverwrite}},
};
INSTANTIATE_TEST_SUITE_P(Facts, PlanSaveTest, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return info.param.name; });

// --- Modes of what the program creates -----------------------------------------

TEST(CreatedFileMode, AlwaysLeavesTheOwnerReadAndWrite)
{
    const struct {
        std::uint32_t umask, mode;
    } cases[] = {{0022, 0644}, {0002, 0664}, {0077, 0600}, {0000, 0666},
                 {0222, 0644}, {0277, 0600}, {0777, 0600}, {0027, 0640}};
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
