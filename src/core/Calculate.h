#pragma once

// The Calculate operation: from the ten cells to the averages, the shares,
// the signal and the prediction arrow. It comes in two halves, split where
// the main window lets the waiting window events run, between the averages
// and the rest. Intermediates are Extended and are rounded to double only
// where noted; a result too large for a double raises
// FloatingPointError(Overflow) and ends the operation at that step.

#include <functional>
#include <string>
#include <string_view>

#include "core/ArrowList.h"
#include "core/Ladder.h"
#include "numeric/Extended.h"

namespace vantrel {

enum class SignalKind { Buy, NoTrade, Sell };

// Below this SellShare the signal is Buy, above kSellAbove it is Sell;
// the two bounds themselves give NoTrade.
inline constexpr double kBuyBelow = 30;
inline constexpr double kSellAbove = 70;

// Stands in for an average rise of exactly zero.
inline constexpr double kZeroRiseReplacement = 0.01;

std::string_view SignalCaption(SignalKind kind);  // "Buy", "No Trade", "Sell"
PackedColour SignalColour(SignalKind kind);       // lime, yellow, blue

struct Averages {
    double AverageFall;  // sum of the falls / 9
    double AverageRise;  // sum of the rises / 9, or kZeroRiseReplacement for 0
};

// Over the nine consecutive pairs, older minus newer: a positive difference
// is a fall, anything else a rise (a zero one adds nothing). Both sums are
// rounded to double after every addition.
Averages ComputeAverages(const Prices& prices);

struct Signal {
    double FallRiseRatio;
    double SellShare;   // 100 - 100 / (FallRiseRatio + 1), in 0..100
    Extended BuyShare;  // 100 - SellShare, never rounded to double
    SignalKind kind;
};

Signal ComputeSignal(const Averages& averages);

// The newest price moved by (50 - SellShare) percent of the price range.
double PredictedPrice(double maxY, double minY, double sellShare, double newestPrice);

// What one Calculate shows besides the prediction arrow.
struct CalculateResult {
    Signal signal;
    std::string buyShareText;   // "0.00 % "
    std::string sellShareText;  // " 0.00 %"
};

// The first half of Calculate: parses the cells into the prices, redraws the
// nine history arrows and forms the averages, which the second half uses
// whatever happens in between.
Averages BeginCalculate(Ladder& ladder, ArrowList& arrows);

// The second half: the signal and the share texts, handed to `show`; then
// the prediction arrow from the newest price over the arrows' range, both
// read afresh, since a handler that ran between the halves may have changed
// them. A prediction that overflows leaves the shown result and adds no arrow.
void FinishCalculate(const Averages& averages, const Ladder& ladder, ArrowList& arrows,
                     const std::function<void(const CalculateResult&)>& show);

}  // namespace vantrel
