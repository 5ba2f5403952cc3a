/*
 * Checks the decisions of core/ValuesSaving on plain structs, so no file is touched. PlanSave
 * turns facts about the values file and its folder into a SavePlan. CreatedFileMode gives the mode
 * of a new file under a umask. UndoShortWrite says what to put back after an in-place write stops
 * early. IsLeftover says which files beside the values file are stale temporaries of earlier
 * saves. The parameterized suites take each test's name from the row's name field, so names must
 * stay unique and use only letters, digits and underscores.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/ValuesSaving.h"

using namespace vantrel;

namespace {

// --- The way a save goes -------------------------------------------------------

struct SaveCase {
    // Becomes the gtest name of the row, so it must be unique within kSaveCases.
    std::string name;
    // Facts left out of a row's initializer keep their defaults; the table comment reads those as
    // false.
    SaveFacts facts;
    // Only method, carry, keepOwner, fallback and whenFull are compared, so any other field of the
    // plan is ignored.
    SavePlan plan;
};

// Runs the test below once for each row of kSaveCases.
class PlanSaveTest : public testing::TestWithParam<SaveCase> {};

// Each field is compared on its own, so a failure names the field that differs. A field added to
// SavePlan goes unchecked here until a line for it is added.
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

// The short names keep each row of the table on a few lines.
constexpr auto kSave = FileUse::LoadAndSave;
constexpr auto kReplace = FileUse::LoadAndReplace;
constexpr auto kNew = SaveMethod::NewFile;
constexpr auto kOverwrite = SaveMethod::OverwriteInPlace;
constexpr auto kRefuse = SaveMethod::Refuse;

// Each row names the facts that hold (the others are false) and the plan
// they make (a way left out is Refuse, the owner not kept).
const SaveCase kSaveCases[] = {
    {"first_save", {.use = kSave}, {.method = kNew, .carry = CarryOver::CreatedMode, .fallback = kRefuse}},
    {"first_save_by_the_super_user",
     {.use = kSave, .superUser = true},
     {.method = kNew, .carry = CarryOver::CreatedMode, .fallback = kRefuse}},
    {"own_file",
     {.filePresent = true, .use = kSave},
     {.method = kNew, .carry = CarryOver::Sharing, .fallback = kOverwrite}},
    {"file_saved_by_the_super_user",
     {.filePresent = true, .use = kSave, .superUser = true},
     {.method = kNew, .carry = CarryOver::Sharing, .keepOwner = true, .fallback = kOverwrite}},
    {"roots_leftover_in_the_users_folder",
     {.filePresent = true, .use = kReplace},
     {.method = kNew, .carry = CarryOver::ModeOnly, .fallback = kRefuse}},
    {"append_only_folder_first_save",
     {.use = kSave, .folderAppendOnly = true},
     {.method = SaveMethod::CreateInPlace, .carry = CarryOver::CreatedMode, .fallback = kRefuse}},
    {"append_only_folder_own_file",
     {.filePresent = true, .use = kSave, .folderAppendOnly = true},
     {.method = kOverwrite, .carry = CarryOver::CreatedMode, .fallback = kRefuse}},
    {"append_only_folder_roots_leftover",
     {.filePresent = true, .use = kReplace, .folderAppendOnly = true},
     {.method = kRefuse, .carry = CarryOver::CreatedMode, .fallback = kRefuse}},
    // A full disk: the 80 bytes already there take the new ones in place.
    {"own_file_of_a_whole_record",
     {.filePresent = true, .use = kSave, .existingSize = 80},
     {.method = kNew, .carry = CarryOver::Sharing, .fallback = kOverwrite, .whenFull = kOverwrite}},
    {"own_longer_file",
     {.filePresent = true, .use = kSave, .existingSize = 200},
     {.method = kNew, .carry = CarryOver::Sharing, .fallback = kOverwrite, .whenFull = kOverwrite}},
    {"own_short_file",
     {.filePresent = true, .use = kSave, .existingSize = 79},
     {.method = kNew, .carry = CarryOver::Sharing, .fallback = kOverwrite, .whenFull = kRefuse}},
    {"roots_leftover_of_a_whole_record",
     {.filePresent = true, .use = kReplace, .existingSize = 80},
     {.method = kNew, .carry = CarryOver::ModeOnly, .fallback = kRefuse, .whenFull = kRefuse}},
    {"first_save_under_a_default_access_list",
     {.use = kSave, .folderHasDefaultAccessList = true},
     {.method = kNew, .carry = CarryOver::DefaultAccessList, .fallback = kRefuse}},
    {"own_file_under_a_default_access_list",
     {.filePresent = true, .use = kSave, .existingSize = 80, .folderHasDefaultAccessList = true},
     {.method = kNew, .carry = CarryOver::Sharing, .fallback = kOverwrite, .whenFull = kOverwrite}},
};
// The whenFull rows follow one rule. It is Overwrite only for the user's own file (LoadAndSave)
// that already holds at least 80 bytes. It is Refuse for 79 bytes, and Refuse for root's leftover
// even at 80. For example, own_short_file has existingSize 79 and so gets kRefuse, while
// own_file_of_a_whole_record has 80 and gets kOverwrite.
INSTANTIATE_TEST_SUITE_P(Facts, PlanSaveTest, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return info.param.name; });

// --- Modes of what the program creates -----------------------------------------

TEST(CreatedFileMode, AlwaysLeavesTheOwnerReadAndWrite)
{
    // Every row fits (0666 & ~umask) | 0600. For example, umask 0222 gives 0444 | 0600 = 0644, and
    // umask 0777 gives 0600, so the owner keeps read and write whatever the umask takes away.
    const struct {
        std::uint32_t umask, mode;
    } cases[] = {{0022, 0644}, {0002, 0664}, {0077, 0600}, {0000, 0666},
                 {0222, 0644}, {0277, 0600}, {0777, 0600}, {0027, 0640}};
    // std::oct prints the umask in octal in a failure message, matching how the table writes it.
    for (const auto& row : cases)
        EXPECT_EQ(CreatedFileMode(row.umask), row.mode) << std::oct << "umask " << row.umask;
}

// --- A write in place cut short ------------------------------------------------

TEST(UndoShortWrite, PutsBackOnlyOldBytesAndTheOldLength)
{
    // Each row gives how many new bytes went in, how many old bytes were read before the write,
    // and the old length. The expected result is the bytes to restore and, optionally, a length to
    // cut the file back to.
    const struct {
        const char* name;
        ShortWriteFacts facts;
        // The rows fit the smaller of written and oldRead. For example, 40 written over 20 old
        // bytes restores 20, and 0 written restores 0.
        std::uint64_t restoreBytes;
        // Set only where the write went past the old end, and then it equals oldSize. For example,
        // 40 written over a 20-byte file gives 20, and over an empty file gives 0. Writing exactly
        // up to the end (20 over 20) leaves the length alone.
        std::optional<std::uint64_t> cutBackTo;
    } cases[] = {
        {"nothing_went_in", {.written = 0, .oldRead = 80, .oldSize = 80}, 0, std::nullopt},
        {"half_a_record_over_a_whole_one", {.written = 40, .oldRead = 80, .oldSize = 80}, 40, std::nullopt},
        {"half_a_record_over_a_longer_file", {.written = 40, .oldRead = 80, .oldSize = 120}, 40, std::nullopt},
        // Only the 20 old bytes go back; the file is cut to them.
        {"half_a_record_over_a_short_file", {.written = 40, .oldRead = 20, .oldSize = 20}, 20, 20},
        {"into_an_empty_file", {.written = 40, .oldRead = 0, .oldSize = 0}, 0, 0},
        {"just_up_to_a_short_files_end", {.written = 20, .oldRead = 20, .oldSize = 20}, 20, std::nullopt},
    };
    // A plain loop rather than a parameterized suite, so each failure is labelled by streaming the
    // row's name.
    for (const auto& row : cases) {
        const ShortWriteUndo undo = UndoShortWrite(row.facts);
        EXPECT_EQ(undo.restoreBytes, row.restoreBytes) << row.name;
        EXPECT_EQ(undo.cutBackTo, row.cutBackTo) << row.name;
    }
}

// --- Leftovers of cut-short saves ----------------------------------------------

struct LeftoverCase {
    // Becomes the gtest name of the row.
    std::string name;
    // The candidate's name, judged against the values file name passed in the test body.
    std::string fileName;
    LeftoverFacts facts;
    // The expected verdict of IsLeftover.
    bool leftover;
};

// Runs the test below once for each row of kLeftoverCases.
class LeftoverTest : public testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverTest, ClearsOnlyTheProgramsOwnOldTemporaryFiles)
{
    // Every row is judged against the values file name vantrel.dat, so the accepted names are that
    // name followed by the saving pattern.
    EXPECT_EQ(IsLeftover(GetParam().fileName, "vantrel.dat", GetParam().facts), GetParam().leftover);
}

// Base facts of a leftover: a regular file of the user's own, with a single link, 80 bytes long
// and an hour old. The name-only rows reuse these facts so that just the name decides.
constexpr LeftoverFacts kOld{.regularFile = true, .usersOwn = true, .links = 1, .size = 80, .ageSeconds = 3600};
// The rows fit these rules. The name is the values file name, then .saving-, then exactly six
// letters or digits. Five or seven characters, or a dash among them, fail. The file must be a
// regular file owned by the user, with one link, at most 80 bytes (0 passes, 81 fails) and older
// than 600 seconds (600 itself fails).
const LeftoverCase kLeftoverCases[] = {
    {"old_own_temporary", "vantrel.dat.saving-aB3dE9", kOld, true},
    {"empty_old_own_temporary",
     "vantrel.dat.saving-zzzzzz",
     {.regularFile = true, .usersOwn = true, .links = 1, .size = 0, .ageSeconds = 3600},
     true},
    {"recent_one_of_a_save_still_running",
     "vantrel.dat.saving-aB3dE9",
     {.regularFile = true, .usersOwn = true, .links = 1, .size = 80, .ageSeconds = 5},
     false},
    {"just_under_ten_minutes",
     "vantrel.dat.saving-aB3dE9",
     {.regularFile = true, .usersOwn = true, .links = 1, .size = 80, .ageSeconds = 600},
     false},
    {"another_users",
     "vantrel.dat.saving-aB3dE9",
     {.regularFile = true, .usersOwn = false, .links = 1, .size = 80, .ageSeconds = 3600},
     false},
    {"with_a_second_name",
     "vantrel.dat.saving-aB3dE9",
     {.regularFile = true, .usersOwn = true, .links = 2, .size = 80, .ageSeconds = 3600},
     false},
    {"longer_than_a_record",
     "vantrel.dat.saving-aB3dE9",
     {.regularFile = true, .usersOwn = true, .links = 1, .size = 81, .ageSeconds = 3600},
     false},
    {"a_folder",
     "vantrel.dat.saving-aB3dE9",
     {.regularFile = false, .usersOwn = true, .links = 1, .size = 0, .ageSeconds = 3600},
     false},
    {"five_letters", "vantrel.dat.saving-aB3dE", kOld, false},
    {"seven_letters", "vantrel.dat.saving-aB3dE9x", kOld, false},
    {"other_characters", "vantrel.dat.saving-aB3-E9", kOld, false},
    {"a_backup_of_the_users", "vantrel.dat.backup", kOld, false},
    {"another_programs_pattern", "vantrel.dat.aB3dE9", kOld, false},
    {"another_name", "vantrel.dax.saving-aB3dE9", kOld, false},
    {"the_file_itself", "vantrel.dat", kOld, false},
};
// Names each instance after the row's name field.
INSTANTIATE_TEST_SUITE_P(Files, LeftoverTest, testing::ValuesIn(kLeftoverCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
