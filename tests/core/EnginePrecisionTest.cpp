// The engine's figures do not depend on what the process around it has done
// to the x87 control word.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "ControlWord.h"
#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/NumberText.h"
#include "numeric/Extended.h"

namespace vantrel {
namespace {

// One Calculate as the main window runs it, without the window.
struct Outcome {
    std::string buyText;
    std::string sellText;
    SignalKind kind;
    double predicted;
};

Outcome Calculate(const Prices& prices)
{
    ArrowList arrows;
    DrawHistory(prices, arrows);
    const Signal signal = ComputeSignal(ComputeAverages(prices));
    return {FormatBuyShare(signal.BuyShare), FormatSellShare(signal.SellShare), signal.kind,
            PredictedPrice(arrows.MaxY(), arrows.MinY(), signal.SellShare, prices[0])};
}

// Ladders of four decimals whose falls and rises add up to 2 with an odd
// number of ticks on each side: the sell share is halfway between two texts
// in exact arithmetic, and only the last bits of the 80-bit intermediates
// decide which one shows. With fewer bits some texts change.
struct BoundaryLadder {
    std::string name;
    Prices prices;  // newest first
    std::string buyText;
    std::string sellText;
    SignalKind kind;
    double predicted;
};

const BoundaryLadder kBoundaryLadders[] = {
    {"sell_86_30",
     {1.3166, 1.3291, 1.6764, 1.7006, 1.6974, 2.0637, 2.8082, 2.9594, 2.6887, 2.7688},
     "13.70 % ",
     " 86.30 %",
     SignalKind::Sell,
     0.72018146000000005},
    {"sell_81_35",
     {1.3311, 1.3289, 1.1850, 1.3877, 1.1607, 1.1922, 1.7462, 1.8370, 2.3507, 2.5849},
     "18.65 % ",
     " 81.35 %",
     SignalKind::Sell,
     0.8846845099999997},
    {"no_trade_57_56",
     {1.3975, 1.3934, 1.1975, 1.7885, 1.8790, 1.8112, 1.2303, 1.4000, 1.4257, 1.7001},
     "42.44 % ",
     " 57.56 %",
     SignalKind::NoTrade,
     1.3459445249999999},
    {"no_trade_39_23",
     {1.4272, 0.9778, 1.7329, 1.6028, 1.5936, 1.6230, 1.5738, 1.5087, 1.4054, 0.9962},
     "60.77 % ",
     " 39.23 %",
     SignalKind::NoTrade,
     1.508562025},
    {"buy_16_50",
     {1.6748, 0.0049, 0.1278, 0.1356, 0.1603, 0.2156, 0.2430, 0.3090, 0.3177, 0.3350},
     "83.50 % ",
     " 16.50 %",
     SignalKind::Buy,
     2.2341330049999999},
    {"buy_18_01",
     {1.5808, 1.4555, 1.3608, 1.0340, 0.8748, 1.2349, 0.7501, 0.7245, 0.3083, 0.3010},
     "81.99 % ",
     " 18.01 %",
     SignalKind::Buy,
     1.99027201},
};

void PrintTo(const BoundaryLadder& ladder, std::ostream* out)
{
    *out << ladder.name;
}

void ExpectOutcome(const BoundaryLadder& ladder, const Outcome& outcome)
{
    EXPECT_EQ(outcome.buyText, ladder.buyText) << ladder.name;
    EXPECT_EQ(outcome.sellText, ladder.sellText) << ladder.name;
    EXPECT_EQ(outcome.kind, ladder.kind) << ladder.name;
    EXPECT_EQ(outcome.predicted, ladder.predicted) << ladder.name;
}

class BoundaryLadderTest : public testing::TestWithParam<BoundaryLadder> {};

TEST_P(BoundaryLadderTest, SharesAreThoseOfSixtyFourBitArithmetic)
{
    ExpectOutcome(GetParam(), Calculate(GetParam().prices));
}

INSTANTIATE_TEST_SUITE_P(NearATie, BoundaryLadderTest, testing::ValuesIn(kBoundaryLadders),
                         [](const auto& info) { return info.param.name; });

#if defined(_WIN32)

// Windows starts a thread that the C runtime did not create with 53 bits of
// precision in the x87 control word: the engine there gives the same figures.
struct ThreadWork {
    std::vector<Outcome> outcomes;
};

DWORD WINAPI CalculateBoundaryLadders(LPVOID data)
{
    auto& work = *static_cast<ThreadWork*>(data);
    for (const BoundaryLadder& ladder : kBoundaryLadders)
        work.outcomes.push_back(Calculate(ladder.prices));
    return 0;
}

TEST(BoundaryLadders, GiveTheSameFiguresOnAThreadTheRuntimeDidNotStart)
{
    ThreadWork work;
    const HANDLE thread = CreateThread(nullptr, 0, CalculateBoundaryLadders, &work, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    ASSERT_EQ(work.outcomes.size(), std::size(kBoundaryLadders));
    for (std::size_t i = 0; i < work.outcomes.size(); ++i)
        ExpectOutcome(kBoundaryLadders[i], work.outcomes[i]);
}

#endif

#if VANTREL_TEST_X87

using testing_support::ControlWord;
using testing_support::SetControlWord;
using testing_support::StatusWord;
using testing_support::kDefaultWord;

// Control words that code loaded into the process may leave behind.
struct ForeignWord {
    std::string name;
    std::uint16_t word;
};

const ForeignWord kForeignWords[] = {
    {"precision_53_bits", 0x027F},         // Windows, for threads the runtime did not start
    {"precision_24_bits", 0x007F},         // a graphics runtime's choice
    {"rounding_upwards", 0x0B7F},          // 64 bits, rounding towards plus infinity
    {"rounding_to_zero_53_bits", 0x0E7F},  // both at once
    {"exceptions_unmasked", 0x0372},       // invalid, division by zero and overflow trap
};

void PrintTo(const ForeignWord& word, std::ostream* out)
{
    *out << word.name;
}

// The foreign word for the test's duration, the one it found after it.
class UnderForeignWord : public testing::TestWithParam<ForeignWord> {
protected:
    void SetUp() override
    {
        previousWord_ = ControlWord();
        SetControlWord(GetParam().word);
    }
    void TearDown() override
    {
        __asm__ volatile("fnclex");
        SetControlWord(previousWord_);
    }

private:
    std::uint16_t previousWord_ = kDefaultWord;
};

TEST_P(UnderForeignWord, CalculateGivesTheSameBitsAndLeavesTheWordAsItWas)
{
    for (const BoundaryLadder& ladder : kBoundaryLadders) {
        const Outcome outcome = Calculate(ladder.prices);
        EXPECT_EQ(ControlWord(), GetParam().word);
        ExpectOutcome(ladder, outcome);
    }
}

TEST_P(UnderForeignWord, ReadCellsStoresTheNearestDoubles)
{
    Ladder ladder;
    // Each text lies between two doubles: stored to nearest from its 64-bit
    // reading, not cut, rounded up or read with fewer bits.
    const char* texts[] = {"0.1", "1.2345", "292.12885", "0.3", "1e-310", "1.7976931348623158e308"};
    for (const char* text : texts)
        ladder.AddEntry(text);
    EXPECT_EQ(ControlWord(), GetParam().word);
    const Prices& prices = ladder.prices();
    EXPECT_EQ(prices[5], 0.1);
    EXPECT_EQ(prices[4], 1.2345);
    EXPECT_EQ(prices[3], 292.12885);
    EXPECT_EQ(prices[2], 0.3);
    EXPECT_EQ(prices[1], 1e-310);
    EXPECT_EQ(prices[0], DBL_MAX);  // rounded up, it would overflow and end the parse
}

TEST_P(UnderForeignWord, OverflowIsTheProgramsErrorAndTheCallersWordComesBack)
{
    const double big = DBL_MAX;
    EXPECT_THROW(PredictedPrice(big, -big, 0, big), FloatingPointError);
    EXPECT_THROW(ComputeAverages(Prices{big, -big}), FloatingPointError);
    EXPECT_EQ(ControlWord(), GetParam().word);
    // No exception left pending for the caller: its next x87 operation
    // would trap on it.
    EXPECT_EQ(StatusWord() & ~GetParam().word & 0x3F, 0);
    volatile long double x = 3;
    x = x * x;
    EXPECT_EQ(x, 9);
}

INSTANTIATE_TEST_SUITE_P(Words, UnderForeignWord, testing::ValuesIn(kForeignWords),
                         [](const auto& info) { return info.param.name; });

// Under CTest the engine's suites run once more with the control word that
// VANTREL_TEST_X87_CONTROL_WORD names set before the first test; at the end
// the word must still be that one.
class ControlWordFromEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const char* text = std::getenv("VANTREL_TEST_X87_CONTROL_WORD");
        if (text == nullptr)
            return;
        word_ = static_cast<std::uint16_t>(std::strtoul(text, nullptr, 0));
        SetControlWord(word_);
        active_ = true;
    }
    void TearDown() override
    {
        if (!active_)
            return;
        EXPECT_EQ(ControlWord(), word_) << "the engine left another control word behind";
        SetControlWord(kDefaultWord);
    }

private:
    std::uint16_t word_ = 0;
    bool active_ = false;
};

[[maybe_unused]] testing::Environment* const kControlWordFromEnvironment = testing::AddGlobalTestEnvironment(
    new ControlWordFromEnvironment);

#endif

}  // namespace
}  // namespace vantrel
