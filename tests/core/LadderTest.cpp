#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/NumberText.h"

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

// No Add leaves a cell that fails to parse; a load can, with a NaN or an
// infinity shown by its name. (A loaded zero or largest double, whose texts
// fail too, is read as its exact price: LoadedPricesTest.)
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
    {"display_of_nan", "", std::numeric_limits<double>::quiet_NaN(), false},
    {"display_of_infinity", "", std::numeric_limits<double>::infinity(), false},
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

struct LoadCase {
    std::string name;
    Prices loaded;
};

class LoadedPricesTest : public testing::TestWithParam<LoadCase> {
protected:
    // What the prices must be once the cells are read: exactly the loaded
    // ones up to the first that is not finite, whose text ends the parse.
    static Prices ExactUpToFirstNonFinite(const Prices& prices)
    {
        Prices expected{};
        for (std::size_t i = 0; i < prices.size() && std::isfinite(prices[i]); ++i)
            expected[i] = prices[i];
        return expected;
    }

    static std::array<std::uint64_t, kLadderSize> Bits(const Prices& prices)
    {
        return std::bit_cast<std::array<std::uint64_t, kLadderSize>>(prices);
    }
};

// A restart must change no price: the cells show at most four decimals, yet a
// loaded price is read as itself, goes with its text when an Add shifts the
// ladder, and only Clear ends it.
TEST_P(LoadedPricesTest, StayExactBehindTheirCells)
{
    const Prices& loaded = GetParam().loaded;
    Ladder ladder;
    ladder.setPrices(loaded);
    ladder.ShowValues();
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(ladder.cells()[i], FormatPrice(loaded[i])) << "cell " << i;
    ladder.ReadCells();
    EXPECT_EQ(Bits(ladder.prices()), Bits(ExactUpToFirstNonFinite(loaded))) << "after the load";

    ASSERT_TRUE(ladder.AddEntry("1.5"));
    Prices shifted{1.5};
    std::copy(loaded.begin(), loaded.end() - 1, shifted.begin() + 1);
    EXPECT_EQ(Bits(ladder.prices()), Bits(ExactUpToFirstNonFinite(shifted))) << "after an Add";

    ladder.ClearAll();
    ladder.ReadCells();
    EXPECT_EQ(Bits(ladder.prices()), Bits(Prices{})) << "after Clear";
}

const LoadCase kLoadCases[] = {
    {"five_decimals", {1.08496, 1.08536, 1.08481, 1.08472, 1.08507, 1.08536, 1.08584, 1.08600, 1.08575, 1.08635}},
    {"zero_and_tiny_price_in_the_middle", {1.2, 1.1, 0.0, 1.3, 0.00004, 1.4, -0.0, 1.5, 1.6, 1.7}},
    {"largest_double", {1, std::numeric_limits<double>::max(), 3, 4, 5, 6, 7, 8, 9, 10}},
    {"nan", {1, 2, 3, std::numeric_limits<double>::quiet_NaN(), 5, 6, 7, 8, 9, 10}},
    {"infinity", {1, 2, -std::numeric_limits<double>::infinity(), 4, 5, 6, 7, 8, 9, 10}},
};
INSTANTIATE_TEST_SUITE_P(Loads, LoadedPricesTest, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return info.param.name; });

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

}  // namespace
