/*
 * Checks the price-signal arithmetic end to end. A list of ten prices, newest first, goes through
 * DrawHistory into an ArrowList, and through ComputeAverages and ComputeSignal into a kind and two
 * shares. The formatted shares are compared to exact strings. PredictedPrice, fed the arrows'
 * extremes, the sell share and the newest price, is compared to an exact double. Separate tests
 * cover the inclusive 30 and 70 bounds, the replacement of a zero rise average, overflow raised as
 * FloatingPointError, and agreement with the plain formula on random ladders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "ArrowList.h"
#include "Errors.h"
#include "NumberText.h"
#include "Signal.h"

using namespace vantrel;

namespace {

// One Calculate as the main window runs it, without the window.
struct Outcome {
    SignalKind kind;
    std::string buyText;
    std::string sellText;
    double sellShare;
    double predicted;
};

// DrawHistory must run first: it fills the arrows whose MaxY and MinY PredictedPrice reads.
Outcome Calculate(const Prices& prices)
{
    ArrowList arrows;
    DrawHistory(prices, arrows);
    const Signal signal = ComputeSignal(ComputeAverages(prices));
    return {signal.kind, FormatBuyShare(signal.BuyShare), FormatSellShare(signal.SellShare), signal.SellShare,
            PredictedPrice(arrows.MaxY(), arrows.MinY(), signal.SellShare, prices[0])};
}

struct CalculateCase {
    std::string name;
    Prices prices;  // newest first
    SignalKind kind;
    std::string buyText;
    std::string sellText;
    double predicted;  // the exact double the arithmetic gives
};

class CalculateTest : public testing::TestWithParam<CalculateCase> {};

TEST_P(CalculateTest, GivesSignalSharesAndPrediction)
{
    const CalculateCase& c = GetParam();
    const Outcome outcome = Calculate(c.prices);
    EXPECT_EQ(outcome.kind, c.kind);
    // The texts are compared whole, padding included: the buy share ends with a blank and the sell
    // share starts with one.
    EXPECT_EQ(outcome.buyText, c.buyText);
    EXPECT_EQ(outcome.sellText, c.sellText);
    EXPECT_EQ(outcome.predicted, c.predicted);
}

// Each difference is the older price minus the newer one, so a positive difference is a fall. In
// "mixed" there are four falls of 3 and five rises of 5, so the sell share is 12 / 37 = 32.43 %.
// The predictions fit newest + (highest − lowest) × (0.5 − sell share / 100); for exactly_70 that
// is 100 + 7 × (0.5 − 0.7) = 98.6. With no rises a replacement average stands in for them; the
// 90.91 % and 99.01 % rows both fit a replacement of 0.01.
const CalculateCase kCalculateCases[] = {
    {"all_equal", {1.2345, 1.2345, 1.2345, 1.2345, 1.2345, 1.2345, 1.2345, 1.2345, 1.2345, 1.2345},
     SignalKind::Buy, "100.00 % ", " 0.00 %", 1.2345},
    {"all_zero", {}, SignalKind::Buy, "100.00 % ", " 0.00 %", 0},
    // 1.209 - 1.2 is not exactly 0.009 in doubles: one unit above 1.2135.
    {"only_rises", {1.209, 1.208, 1.207, 1.206, 1.205, 1.204, 1.203, 1.202, 1.201, 1.200},
     SignalKind::Buy, "100.00 % ", " 0.00 %", 1.2135000000000002},
    {"only_small_falls", {1.200, 1.201, 1.202, 1.203, 1.204, 1.205, 1.206, 1.207, 1.208, 1.209},
     SignalKind::Buy, "90.91 % ", " 9.09 %", 1.2036818181818181},
    {"only_falls_of_one", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109},
     SignalKind::Sell, "0.99 % ", " 99.01 %", 95.589108910891085},
    {"exactly_70", {100, 101, 102, 103, 104, 105, 106, 107, 106, 104},
     SignalKind::NoTrade, "30.00 % ", " 70.00 %", 98.6},
    {"exactly_30", {100, 99, 98, 97, 96, 95, 94, 93, 94, 96},
     SignalKind::NoTrade, "70.00 % ", " 30.00 %", 101.4},
    {"mixed", {105, 100, 103, 98, 101, 96, 99, 94, 97, 92},
     SignalKind::NoTrade, "67.57 % ", " 32.43 %", 107.28378378378379},
    {"one_entry", {1.2345}, SignalKind::Buy, "100.00 % ", " 0.00 %", 1.85175},
};
INSTANTIATE_TEST_SUITE_P(EdgeCases, CalculateTest, testing::ValuesIn(kCalculateCases),
                         [](const auto& info) { return info.param.name; });

TEST(Calculate, ExactBoundsGiveNoTrade)
{
    // The shares land exactly on 70.0 and 30.0 and both rows are NoTrade, so both bounds belong to
    // NoTrade.
    EXPECT_EQ(Calculate({100, 101, 102, 103, 104, 105, 106, 107, 106, 104}).sellShare, 70.0);
    EXPECT_EQ(Calculate({100, 99, 98, 97, 96, 95, 94, 93, 94, 96}).sellShare, 30.0);
}

TEST(Averages, ZeroDifferencesCountAsRisesOfNothing)
{
    const Averages onlyFlat = ComputeAverages({5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    EXPECT_EQ(onlyFlat.AverageFall, 0);
    // A flat ladder has a rise average of zero; it is replaced, since otherwise the share ratio
    // would be 0 / 0.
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
        // ErrorBoxText maps the exception's what() to this exact sentence.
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
    // A fixed seed keeps the 20000 ladders the same on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261211);
    for (int round = 0; round < 20000; ++round) {
        const int decimals = 4 + static_cast<int>(random() % 2);
        const double scale = std::pow(10.0, decimals);
        // Each price is a whole number of ticks of 0.0001 or 0.00001, between 0.5 and 2.0.
        std::uniform_int_distribution<long> ticks(static_cast<long>(0.5 * scale), static_cast<long>(2.0 * scale));
        Prices prices;
        for (double& price : prices)
            price = static_cast<double>(ticks(random)) / scale;

        double fall = 0, rise = 0;
        for (int i = 0; i < 9; ++i) {
            const double d = prices[i + 1] - prices[i];
            (d > 0 ? fall : rise) += std::fabs(d);
        }
        // Ladders with no fall or no rise are skipped: a zero rise average is replaced there, so
        // the plain formula would not hold.
        if (fall == 0 || rise == 0)
            continue;
        const Signal signal = ComputeSignal(ComputeAverages(prices));
        EXPECT_NEAR(signal.SellShare, 100 * fall / (fall + rise), 1e-12);
        // In Extended arithmetic, the buy share and the double sell share must add up to exactly
        // 100.
        EXPECT_EQ(signal.BuyShare + Extended(signal.SellShare), Extended(100));
    }
}

}  // namespace
