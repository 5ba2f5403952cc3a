#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "core/EntryFilter.h"
#include "core/Errors.h"
#include "core/Ladder.h"

using namespace vantrel;

namespace {

TEST(Ladder, StartsWithZeroTextsAndZeroPrices)
{
    Ladder ladder;
    for (const auto& cell : ladder.cells())
        EXPECT_EQ(cell, "0");
    EXPECT_EQ(ladder.prices(), Prices{});
}

TEST(Ladder, TenAddsFillItAndAnEleventhDropsTheOldest)
{
    Ladder ladder;
    for (int i = 1; i <= 10; ++i)
        ladder.AddEntry(std::to_string(i));
    EXPECT_EQ(ladder.cells()[0], "10");
    EXPECT_EQ(ladder.cells()[9], "1");
    EXPECT_EQ(ladder.prices(), (Prices{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));

    ladder.AddEntry("11");
    EXPECT_EQ(ladder.prices(), (Prices{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST(Ladder, EntriesStayExactlyAsTyped)
{
    Ladder ladder;
    ladder.AddEntry("007");
    ladder.AddEntry(".5");
    ladder.AddEntry("5.");
    EXPECT_EQ(ladder.cells()[2], "007");
    EXPECT_EQ(ladder.cells()[1], ".5");
    EXPECT_EQ(ladder.cells()[0], "5.");
    EXPECT_EQ(ladder.prices()[0], 5);
    EXPECT_EQ(ladder.prices()[1], 0.5);
    EXPECT_EQ(ladder.prices()[2], 7);
}

struct AddCase {
    std::string name;
    std::string entry;
    bool goesIn;
};

class AddEntryTest : public testing::TestWithParam<AddCase> {};

// Only a price goes in. Anything else would end the parse at the newest cell
// and zero every price, so it changes nothing: no shift, the same prices.
TEST_P(AddEntryTest, OnlyAPriceGoesIn)
{
    Ladder ladder;
    for (int i = 1; i <= 10; ++i)
        ladder.AddEntry(std::to_string(i));
    const Ladder before = ladder;

    EXPECT_EQ(ladder.AddEntry(GetParam().entry), GetParam().goesIn);
    if (!GetParam().goesIn) {
        EXPECT_EQ(ladder.cells(), before.cells());
        EXPECT_EQ(ladder.prices(), before.prices());
        return;
    }
    EXPECT_EQ(ladder.cells()[0], GetParam().entry);
    EXPECT_EQ(ladder.cells()[1], "10");
    EXPECT_EQ(ladder.prices()[0], 0);
    EXPECT_EQ(ladder.prices()[9], 2) << "the parse goes on past a zero";
}

const AddCase kAddCases[] = {
    {"empty", "", false},
    {"blank", " ", false},
    {"comma_decimal", "1,0910", false},
    {"trailing_line_break", "1.5\n", false},
    {"non_breaking_space", "1.0910\u00A0", false},
    {"letter_o_for_zero", "1.O9", false},
    {"fullwidth_digits", "\uFF11.\uFF10\uFF19", false},
    {"arabic_indic_digits", "\u0661.\u0660\u0669", false},
    {"sign_alone", "-", false},
    {"display_of_nan", "NAN", false},
    {"beyond_double_range", "2" + std::string(308, '0'), false},
    {"zero", "0", true},
    {"lone_point", ".", true},
    {"zero_with_decimals", "0.000", true},
    {"minus_zero", "-.", true},
};
INSTANTIATE_TEST_SUITE_P(Entries, AddEntryTest, testing::ValuesIn(kAddCases),
                         [](const auto& info) { return info.param.name; });

struct ParseStopCase {
    std::string name;
    std::string typed;  // StaticText4 (index 3) as typed; when empty, as a load shows `loaded`
    double loaded;
    bool parseGoesOn;
};

class ReadCellsTest : public testing::TestWithParam<ParseStopCase> {};

// No Add leaves a cell that fails to parse; a load can: a zero shows empty, a
// NaN or an infinity by its name, the largest double rounded up beyond itself.
TEST_P(ReadCellsTest, FirstFailureZeroesItAndEveryOlderCell)
{
    const ParseStopCase& row = GetParam();
    Ladder ladder;
    if (row.typed.empty()) {
        ladder.setPrices({row.loaded, 5, 6, 7, 8, 9, 10});
        ladder.ShowValues();
    } else {
        for (int i = 10; i >= 5; --i)
            ladder.AddEntry(std::to_string(i));
        ladder.AddEntry(row.typed);
    }
    for (int i = 3; i >= 1; --i)
        ladder.AddEntry(std::to_string(i));
    ASSERT_EQ(ladder.cells()[9], "10");
    const Prices& prices = ladder.prices();
    EXPECT_EQ(prices[0], 1);
    EXPECT_EQ(prices[2], 3);
    EXPECT_EQ(prices[3], 0);
    EXPECT_EQ(prices[9], row.parseGoesOn ? 10 : 0);
}

const ParseStopCase kParseStopCases[] = {
    {"loaded_zero_shown_empty", "", 0.0, false},
    {"display_of_nan", "", std::numeric_limits<double>::quiet_NaN(), false},
    {"display_of_infinity", "", std::numeric_limits<double>::infinity(), false},
    {"largest_double_shown_beyond_double_range", "", std::numeric_limits<double>::max(), false},
    {"zero", "0", 0, true},
    {"lone_point", ".", 0, true},
    {"zero_with_decimals", "0.000", 0, true},
};
INSTANTIATE_TEST_SUITE_P(Stops, ReadCellsTest, testing::ValuesIn(kParseStopCases),
                         [](const auto& info) { return info.param.name; });

TEST(Ladder, ClearAllEmptiesCellsAndZeroesPrices)
{
    Ladder ladder;
    ladder.AddEntry("1.5");
    ladder.ClearAll();
    for (const auto& cell : ladder.cells())
        EXPECT_EQ(cell, "");
    EXPECT_EQ(ladder.prices(), Prices{});
    ladder.ReadCells();
    EXPECT_EQ(ladder.prices(), Prices{});
}

TEST(Ladder, ShowValuesThenReadCellsRoundsToFourDecimals)
{
    Ladder ladder;
    ladder.setPrices({1.23456, 0, 1.2, 3, 4, 5, 6, 7, 8, 9});
    ladder.ShowValues();
    EXPECT_EQ(ladder.cells()[0], "1.2346");
    EXPECT_EQ(ladder.cells()[1], "");        // zero shows empty...
    EXPECT_EQ(ladder.prices()[0], 1.23456);  // ...and the loaded value stays until parsed
    ladder.ReadCells();
    EXPECT_EQ(ladder.prices(), (Prices{1.2346}));  // the empty cell ends the parse
}

TEST(Ladder, SignallingNaNStopsShowValuesWhereItStands)
{
    Ladder ladder;
    Prices prices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    prices[4] = std::bit_cast<double>(std::uint64_t{0x7FF4000000000000});
    prices[7] = std::numeric_limits<double>::quiet_NaN();
    ladder.setPrices(prices);
    EXPECT_THROW(ladder.ShowValues(), FloatingPointError);
    EXPECT_EQ(ladder.cells()[9], "10");  // older cells are written first
    EXPECT_EQ(ladder.cells()[7], "NAN");
    EXPECT_EQ(ladder.cells()[5], "6");
    EXPECT_EQ(ladder.cells()[4], "0");  // that cell and the newer ones keep their texts
    EXPECT_EQ(ladder.cells()[0], "0");
}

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
INSTANTIATE_TEST_SUITE_P(Keys, EntryFilterTest, testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return info.param.name; });

TEST(EntryFilter, ChecksTheKeyAppendedAtTheEnd)
{
    // Wherever the caret stands, the candidate is text + key: "15" with the
    // caret between the digits tests "15.", and ".5" with the caret first
    // tests ".5.".
    EXPECT_EQ(FilterEntryKey("15", '.'), '.');
    EXPECT_EQ(FilterEntryKey(".5", '.'), kDroppedKey);
    EXPECT_EQ(FilterEntryKey("1.5", '7'), '7');
}

}  // namespace
