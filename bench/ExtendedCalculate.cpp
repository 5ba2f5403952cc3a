// One Calculate from cell texts to share texts and prediction arrow. This file
// is built twice: against the engine on the native type, and against the
// engine on the software type, which for this purpose lives under another
// namespace so that both can run in one program (see bench/CMakeLists.txt).

#include <benchmark/benchmark.h>

#include "ArrowList.h"
#include "ExtendedCalculate.h"
#include "Ladder.h"
#include "NumberText.h"
#include "Signal.h"

namespace vantrel {

void RunCalculates(const std::array<std::string, 10>& texts, int count)
{
    // Filled once: the benchmark means the Calculate, not the ten Adds.
    static Ladder ladder = [&texts] {
        Ladder filled;
        for (const std::string& text : texts)
            filled.AddEntry(text);
        return filled;
    }();
    static ArrowList arrows;
    for (int i = 0; i < count; ++i) {
        ladder.ReadCells();
        DrawHistory(ladder.prices(), arrows);
        const Signal signal = ComputeSignal(ComputeAverages(ladder.prices()));
        benchmark::DoNotOptimize(FormatBuyShare(signal.BuyShare));
        benchmark::DoNotOptimize(FormatSellShare(signal.SellShare));
        arrows.AppendArrow(10, ladder.prices()[0], 11,
                           PredictedPrice(arrows.MaxY(), arrows.MinY(), signal.SellShare, ladder.prices()[0]),
                           {}, SignalColour(signal.kind));
    }
}

}  // namespace vantrel
