// One Calculate from cell texts to share texts and prediction arrow. This file
// is built twice: against the engine on the native type, and against the
// engine on the software type, which for this purpose lives under another
// namespace so that both can run in one program (see bench/CMakeLists.txt).

#include <benchmark/benchmark.h>

#include "ExtendedCalculate.h"
#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Ladder.h"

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
        const Averages averages = BeginCalculate(ladder, arrows);
        FinishCalculate(averages, ladder, arrows, [](const CalculateResult& shown) {
            benchmark::DoNotOptimize(shown.buyShareText.data());
            benchmark::DoNotOptimize(shown.sellShareText.data());
        });
    }
}

}  // namespace vantrel
