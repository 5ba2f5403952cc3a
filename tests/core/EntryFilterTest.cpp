// The filter on typed keys.

#include <gtest/gtest.h>

#include <string>

#include "core/EntryFilter.h"

using namespace vantrel;

namespace {

// One key typed into a field that already holds field, with what FilterEntryKey must return: the
// key itself, '.' in place of ',', or kDroppedKey.
struct FilterCase {
    std::string name;
    std::string field;
    char key;
    char result;
};

class EntryFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(EntryFilterTest, LetsThroughOnlyWhatKeepsANumber)
{
    EXPECT_EQ(FilterEntryKey(GetParam().field, GetParam().key), GetParam().result);
}

// A comma becomes a point only while the field has no point. Signs, exponents, blanks, escape and
// bytes above 127 are dropped, as is a digit after text that is no number. Backspace and enter
// pass whatever the field holds.
const FilterCase kFilterCases[] = {
    {"digit_on_empty", "", '5', '5'},
    {"point_on_empty", "", '.', '.'},
    {"comma_on_empty", "", ',', '.'},
    {"comma_after_digit", "1", ',', '.'},
    {"second_point", "1.5", '.', kDroppedKey},
    {"second_comma", "1.5", ',', kDroppedKey},
    {"minus", "", '-', kDroppedKey},
    {"plus", "1", '+', kDroppedKey},
    {"exponent", "1", 'e', kDroppedKey},
    {"capital_exponent", "1", 'E', kDroppedKey},
    {"blank", "1", ' ', kDroppedKey},
    {"digit_after_paste", "abc", '5', kDroppedKey},
    {"digit_after_long_number", std::string(1000, '9'), '9', '9'},  // within the 80-bit range
    {"backspace", "abc", kBackspaceKey, kBackspaceKey},
    {"enter", "abc", kEnterKey, kEnterKey},
    {"escape", "1", 27, kDroppedKey},
    {"latin1_letter", "1", static_cast<char>(0xE9), kDroppedKey},
};
// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(Keys, EntryFilterTest, testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return info.param.name; });

TEST(EntryFilter, ChecksTheKeyAppendedAtTheEnd)
{
    // Wherever the caret stands, the candidate is text + key: "15" with the
    // caret between the digits tests "15.", and ".5" with the caret first
    // tests ".5.".
    EXPECT_EQ(FilterEntryKey("15", '.'), '.');
    EXPECT_EQ(FilterEntryKey(".5", '.'), kDroppedKey);
    // A digit after the point still keeps a number, so it passes unchanged.
    EXPECT_EQ(FilterEntryKey("1.5", '7'), '7');
}

}  // namespace
