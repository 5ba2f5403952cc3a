#include <gtest/gtest.h>

#include <string>

#include "ValuesLocation.h"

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
}

constexpr auto kBeside = ValuesLocation::BesideExecutable;
constexpr auto kData = ValuesLocation::UserDataFolder;
constexpr auto kMissing = ValuesEntry::Missing;
constexpr auto kFile = ValuesEntry::RegularFile;
constexpr auto kOther = ValuesEntry::Other;

// Facts: entry, the executable itself, folder writable, anyone may write the
// file, this user may write it.
const LocationCase kLocationCases[] = {
    {"writable_folder_no_file", {kMissing, false, true, false, false}, kBeside},
    {"writable_folder_own_file", {kFile, false, true, true, true}, kBeside},
    {"writable_folder_read_only_file", {kFile, false, true, false, false}, kBeside},
    {"writable_folder_folder_or_pipe_of_that_name", {kOther, false, true, false, false}, kBeside},
    {"writable_folder_file_only_others_may_write", {kFile, false, true, true, false}, kData},
    {"locked_folder_no_file", {kMissing, false, false, false, false}, kData},
    {"locked_folder_own_file", {kFile, false, false, true, true}, kBeside},
    {"locked_folder_read_only_file", {kFile, false, false, false, false}, kBeside},
    {"locked_folder_folder_or_pipe_of_that_name", {kOther, false, false, false, false}, kData},
    {"locked_folder_file_only_others_may_write", {kFile, false, false, true, false}, kData},
    {"the_executable_itself", {kFile, true, true, true, true}, kData},
    {"the_executable_itself_read_only", {kFile, true, false, false, false}, kData},
};
INSTANTIATE_TEST_SUITE_P(Facts, ValuesLocationTest, testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
