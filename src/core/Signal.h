#pragma once

// The Calculate arithmetic: from the ten prices to the averages, the shares,
// the signal and the predicted next price. It is split where the main window
// handles the waiting window events, between the averages and the rest.
// Intermediates are Extended and are rounded to double only where noted; a
// result too large for a double raises FloatingPointError(Overflow).

#include <string_view>

#include "ArrowList.h"
#include "Extended.h"
#include "Ladder.h"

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

}  // namespace vantrel
