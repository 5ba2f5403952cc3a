/*
 * Turns the ladder's prices into averages, a signal and a prediction arrow in two halves run in
 * order. BeginCalculate parses the cells, redraws the history and returns the averages;
 * FinishCalculate derives the signal, hands it to show, then appends the prediction. Each step
 * computes in Extended under a precision scope.
 */
#include "core/Calculate.h"

#include "core/NumberText.h"
#include "core/Rounding.h"

namespace vantrel {

std::string_view SignalCaption(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Buy: return "Buy";
    case SignalKind::NoTrade: return "No Trade";
    case SignalKind::Sell: return "Sell";
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

PackedColour SignalColour(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Buy: return 0x00FF00;      // lime
    case SignalKind::NoTrade: return 0x00FFFF;  // yellow
    case SignalKind::Sell: return 0xFF0000;     // blue
    }
    return SeriesColour;
}

Averages ComputeAverages(const Prices& prices)
{
    const ExtendedPrecisionScope precision;
    double fallSum = 0;
    double riseSum = 0;
    for (std::size_t i = 0; i + 1 < prices.size(); ++i) {
        const Extended difference = Extended(prices[i + 1]) - Extended(prices[i]);
        // prices[i + 1] is the older of the pair, so a positive difference means the price fell
        // toward the newer one.
        if (difference > 0)
            fallSum = RoundToDouble(Extended(fallSum) + difference);
        else
            riseSum = RoundToDouble(Extended(riseSum) - difference);
    }
    constexpr int kPairs = kLadderSize - 1;
    Averages averages{RoundToDouble(Extended(fallSum) / kPairs), RoundToDouble(Extended(riseSum) / kPairs)};
    // Keeps the ratio finite: ten equal prices give fall 0 and rise 0.01, so the ratio is 0,
    // SellShare 0 and the signal Buy.
    if (averages.AverageRise == 0)
        averages.AverageRise = kZeroRiseReplacement;
    return averages;
}

Signal ComputeSignal(const Averages& averages)
{
    const ExtendedPrecisionScope precision;
    Signal signal{};
    signal.FallRiseRatio = RoundToDouble(Extended(averages.AverageFall) / Extended(averages.AverageRise));
    signal.SellShare = RoundToDouble(Extended(100) - Extended(100) / (Extended(signal.FallRiseRatio) + 1));
    signal.BuyShare = precision.Formed(Extended(100) - Extended(signal.SellShare));
    signal.kind = SignalKind::NoTrade;
    // With fall 2 and rise 1, the ratio 2 gives SellShare 66.67, which stays NoTrade.
    if (signal.SellShare > kSellAbove)
        signal.kind = SignalKind::Sell;
    if (signal.SellShare < kBuyBelow)
        signal.kind = SignalKind::Buy;
    return signal;
}

double PredictedPrice(double maxY, double minY, double sellShare, double newestPrice)
{
    const ExtendedPrecisionScope precision;
    // With a range of 10 and SellShare 70, the move is 10 × 20 / -100 = -2 from the newest price.
    return RoundToDouble((Extended(maxY) - Extended(minY)) * (Extended(sellShare) - 50) / Extended(-100)
                         + Extended(newestPrice));
}

Averages BeginCalculate(Ladder& ladder, ArrowList& arrows)
{
    ladder.ReadCells();
    DrawHistory(ladder.prices(), arrows);
    return ComputeAverages(ladder.prices());
}

void FinishCalculate(const Averages& averages, const Ladder& ladder, ArrowList& arrows,
                     const std::function<void(const CalculateResult&)>& show)
{
    const Signal signal = ComputeSignal(averages);
    show({signal, FormatBuyShare(signal.BuyShare), FormatSellShare(signal.SellShare)});
    // Read before the append, so the range covers the history arrows and anything added between
    // the halves, not the prediction itself.
    const double maxY = arrows.MaxY();
    const double minY = arrows.MinY();
    const double newest = ladder.prices()[0];
    // From the newest price's period, x = kLadderSize, one period on.
    arrows.AppendArrow(kLadderSize, newest, kLadderSize + 1, PredictedPrice(maxY, minY, signal.SellShare, newest), {},
                       SignalColour(signal.kind));
}

}  // namespace vantrel
