#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/NumberText.h"

using namespace vantrel;

namespace {

std::string ShortestText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

using Cells = std::vector<std::string>;  // newest first; cells not given keep "0"

// The cells as typed, over what a load of `loaded` showed: the only way to an
// empty or unreadable cell, which no Add leaves.
Ladder LadderOf(const Cells& newestFirst, const std::optional<Prices>& loaded = std::nullopt)
{
    Ladder ladder;
    if (loaded) {
        ladder.setPrices(*loaded);
        ladder.ShowValues();
    }
    for (auto cell = newestFirst.rbegin(); cell != newestFirst.rend(); ++cell)
        ladder.AddEntry(*cell);
    return ladder;
}

// One whole Calculate, both halves with nothing in between: what the labels
// show and what the chart holds afterwards.
struct Outcome {
    CalculateResult shown;
    ArrowList arrows;
};

Outcome Calculate(Ladder& ladder)
{
    Outcome outcome;
    const Averages averages = BeginCalculate(ladder, outcome.arrows);
    FinishCalculate(averages, ladder, outcome.arrows, [&](const CalculateResult& shown) { outcome.shown = shown; });
    return outcome;
}

struct CalculateCase {
    std::string name;
    Cells cells;
    SignalKind kind;
    std::string buyText;
    std::string sellText;
    double predicted;                             // the exact double the arithmetic gives
    std::optional<Prices> loaded = std::nullopt;  // shown in the cells before they are typed
};

class CalculateTest : public testing::TestWithParam<CalculateCase> {};

TEST_P(CalculateTest, GivesSignalSharesAndPredictionArrow)
{
    const CalculateCase& c = GetParam();
    Ladder ladder = LadderOf(c.cells, c.loaded);
    const Outcome outcome = Calculate(ladder);
    EXPECT_EQ(outcome.shown.signal.kind, c.kind);
    EXPECT_EQ(outcome.shown.buyShareText, c.buyText);
    EXPECT_EQ(outcome.shown.sellShareText, c.sellText);
    ASSERT_EQ(outcome.arrows.size(), 10u) << "the nine history arrows and the prediction";
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(outcome.arrows[k].EndY, ladder.prices()[8 - k]);
    const Arrow& prediction = outcome.arrows[9];
    EXPECT_EQ(prediction.X, 10);
    EXPECT_EQ(prediction.Y, ladder.prices()[0]);
    EXPECT_EQ(prediction.EndX, 11);
    EXPECT_EQ(prediction.EndY, c.predicted);
    EXPECT_EQ(prediction.colour, SignalColour(c.kind));
}

const CalculateCase kCalculateCases[] = {
    {"all_equal", Cells(10, "1.2345"), SignalKind::Buy, "100.00 % ", " 0.00 %", 1.2345},
    {"all_zero", {}, SignalKind::Buy, "100.00 % ", " 0.00 %", 0},
    // Empty and unreadable cells come only from a load.
    {"all_empty", {}, SignalKind::Buy, "100.00 % ", " 0.00 %", 0, Prices{}},
    // 1.209 - 1.2 is not exactly 0.009 in doubles: one unit above 1.2135.
    {"only_rises",
     {"1.209", "1.208", "1.207", "1.206", "1.205", "1.204", "1.203", "1.202", "1.201", "1.200"},
     SignalKind::Buy,
     "100.00 % ",
     " 0.00 %",
     1.2135000000000002},
    {"only_small_falls",
     {"1.200", "1.201", "1.202", "1.203", "1.204", "1.205", "1.206", "1.207", "1.208", "1.209"},
     SignalKind::Buy,
     "90.91 % ",
     " 9.09 %",
     1.2036818181818181},
    {"only_falls_of_one",
     {"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"},
     SignalKind::Sell,
     "0.99 % ",
     " 99.01 %",
     95.589108910891085},
    {"exactly_70",
     {"100", "101", "102", "103", "104", "105", "106", "107", "106", "104"},
     SignalKind::NoTrade,
     "30.00 % ",
     " 70.00 %",
     98.6},
    {"exactly_30",
     {"100", "99", "98", "97", "96", "95", "94", "93", "94", "96"},
     SignalKind::NoTrade,
     "70.00 % ",
     " 30.00 %",
     101.4},
    {"mixed",
     {"105", "100", "103", "98", "101", "96", "99", "94", "97", "92"},
     SignalKind::NoTrade,
     "67.57 % ",
     " 32.43 %",
     107.28378378378379},
    {"mixed_in_other_number_forms",
     {" 105", "1e2", "103.", ".98e2", "+101", "96", "99", "94", "97", "92"},
     SignalKind::NoTrade,
     "67.57 % ",
     " 32.43 %",
     107.28378378378379},
    {"one_entry", {"1.2345"}, SignalKind::Buy, "100.00 % ", " 0.00 %", 1.85175},
    // The parse ends at the first cell that is no number: it and every
    // older cell count as zero, as after a single entry.
    {"unparsable_cell_ends_the_parse",
     {"1.2345", "1.2345"},
     SignalKind::Buy,
     "100.00 % ",
     " 0.00 %",
     1.85175,
     Prices{std::numeric_limits<double>::quiet_NaN(), 7, 8, 9, 10, 11, 12, 13}},
};
INSTANTIATE_TEST_SUITE_P(EdgeCases, CalculateTest, testing::ValuesIn(kCalculateCases),
                         [](const auto& info) { return info.param.name; });

TEST(Calculate, ExactBoundsGiveNoTrade)
{
    Ladder seventy = LadderOf({"100", "101", "102", "103", "104", "105", "106", "107", "106", "104"});
    EXPECT_EQ(Calculate(seventy).shown.signal.SellShare, 70.0);
    Ladder thirty = LadderOf({"100", "99", "98", "97", "96", "95", "94", "93", "94", "96"});
    EXPECT_EQ(Calculate(thirty).shown.signal.SellShare, 30.0);
}

// The cells are the working copy: prices set from a stored file count only
// while the cells say the same.
TEST(Calculate, StartsFromTheCellsNotFromThePricesBehindThem)
{
    Ladder ladder = LadderOf({"105", "100", "103", "98", "101", "96", "99", "94", "97", "92"});
    ladder.setPrices({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(Calculate(ladder).shown.sellShareText, " 32.43 %");
}

// What a handler that runs between the two halves changes: the second half
// keeps the averages of the first and reads the newest price and the arrows
// as the handler left them.
TEST(Calculate, TheSecondHalfReadsTheNewestPriceAndTheArrowsAfresh)
{
    Ladder ladder = LadderOf({"105", "100", "103", "98", "101", "96", "99", "94", "97", "92"});
    ArrowList arrows;
    const Averages averages = BeginCalculate(ladder, arrows);

    // An Add of 50 in between, and a whole Calculate of the new ladder.
    ladder.AddEntry("50");
    const Averages nested = BeginCalculate(ladder, arrows);
    FinishCalculate(nested, ladder, arrows, [](const CalculateResult&) {});
    ASSERT_EQ(arrows.size(), 10u);

    CalculateResult shown;
    FinishCalculate(averages, ladder, arrows, [&](const CalculateResult& result) { shown = result; });
    EXPECT_EQ(shown.sellShareText, " 32.43 %") << "the averages of before the Add";
    ASSERT_EQ(arrows.size(), 11u);
    const Arrow& outer = arrows[10];
    EXPECT_EQ(outer.Y, 50);
    EXPECT_EQ(outer.EndY, PredictedPrice(arrows.MaxY(), arrows.MinY(), shown.signal.SellShare, 50))
        << "over the range of all ten arrows present, the nested prediction included";
    EXPECT_EQ(arrows[9].colour, SignalColour(SignalKind::Sell))
        << "the nested run's own prediction, after a fall to 50";
}

TEST(Calculate, AnOverflowingPredictionIsShownWithoutItsArrow)
{
    const double big = std::numeric_limits<double>::max();
    Ladder ladder;
    ArrowList arrows;
    bool shown = false;
    // A steady rise up to the largest double would be continued beyond it.
    for (int step = 0; step < kLadderSize; ++step)
        ladder.AddEntry(ShortestText(big * (0.5 + step / 18.0)));
    const Averages averages = BeginCalculate(ladder, arrows);
    ASSERT_EQ(ladder.prices()[0], big);
    EXPECT_THROW(FinishCalculate(averages, ladder, arrows, [&](const CalculateResult&) { shown = true; }),
                 FloatingPointError);
    EXPECT_TRUE(shown);
    EXPECT_EQ(arrows.size(), 9u);
}

TEST(Averages, ZeroDifferencesCountAsRisesOfNothing)
{
    const Averages onlyFlat = ComputeAverages({5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    EXPECT_EQ(onlyFlat.AverageFall, 0);
    EXPECT_EQ(onlyFlat.AverageRise, kZeroRiseReplacement);

    // One fall of 9 over nine pairs: the divisor is 9 whatever contributed.
    const Averages oneFall = ComputeAverages({0, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(oneFall.AverageFall, 1);
    EXPECT_EQ(oneFall.AverageRise, kZeroRiseReplacement);
}

TEST(Signal, CaptionsAndColours)
{
    EXPECT_EQ(SignalCaption(SignalKind::Buy), "Buy");
    EXPECT_EQ(SignalCaption(SignalKind::NoTrade), "No Trade");
    EXPECT_EQ(SignalCaption(SignalKind::Sell), "Sell");
    EXPECT_EQ(SignalColour(SignalKind::Buy), 0x00FF00u);
    EXPECT_EQ(SignalColour(SignalKind::NoTrade), 0x00FFFFu);
    EXPECT_EQ(SignalColour(SignalKind::Sell), 0xFF0000u);
}

TEST(Overflow, PricesNearTheLargestDoubleRaiseIt)
{
    const double big = std::numeric_limits<double>::max();
    Prices prices{big, -big};  // a rise of twice the largest double
    try {
        ComputeAverages(prices);
        FAIL() << "no error";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.kind(), FloatingPointError::Kind::Overflow);
        EXPECT_EQ(ErrorBoxText(error.what()), "Floating point overflow.");
    }
    // A tiny rise makes the ratio leave the double range.
    EXPECT_THROW(ComputeSignal({big / 9, 1e-300}), FloatingPointError);
    // A range of the whole double line moved by half from the top overflows.
    EXPECT_THROW(PredictedPrice(big, -big, 0, big), FloatingPointError);
}

// Random currency-like ladders: the shares must be the exact formula's to
// within rounding, and add up to 100.
TEST(Shares, AgreeWithTheExactFormulaOnRandomLadders)
{
    std::mt19937_64 random(20261211);
    for (int round = 0; round < 20000; ++round) {
        const int decimals = 4 + static_cast<int>(random() % 2);
        const double scale = std::pow(10.0, decimals);
        std::uniform_int_distribution<long> ticks(static_cast<long>(0.5 * scale), static_cast<long>(2.0 * scale));
        Prices prices;
        for (double& price : prices)
            price = static_cast<double>(ticks(random)) / scale;

        double fall = 0, rise = 0;
        for (int i = 0; i < 9; ++i) {
            const double d = prices[i + 1] - prices[i];
            (d > 0 ? fall : rise) += std::fabs(d);
        }
        if (fall == 0 || rise == 0)
            continue;
        const Signal signal = ComputeSignal(ComputeAverages(prices));
        EXPECT_NEAR(signal.SellShare, 100 * fall / (fall + rise), 1e-12);
        EXPECT_EQ(signal.BuyShare + Extended(signal.SellShare), Extended(100));
    }
}

}  // namespace
