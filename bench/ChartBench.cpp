// The chart's arithmetic for one paint: the ranges over the list and the ten
// arrow outlines, with the data followed and after a deep zoom that sends
// most arrows far beyond the control.

#include <benchmark/benchmark.h>

#include "core/ArrowList.h"
#include "core/ChartGeometry.h"

using namespace vantrel;

namespace {

ArrowList TenArrows()
{
    const Prices prices = {1.2350, 1.2340, 1.2345, 1.2330, 1.2335, 1.2320, 1.2325, 1.2310, 1.2315, 1.2300};
    ArrowList list;
    DrawHistory(prices, list);
    list.AppendArrow(10, 1.2350, 11, 1.2356, {}, 0x0000FF00);
    return list;
}

void BM_ChartShapesFollowingData(benchmark::State& state)
{
    const ArrowList list = TenArrows();
    const ChartFrame frame = FrameForSize(699, 409);
    for (auto _ : state)
        benchmark::DoNotOptimize(ArrowShapes(list, frame, FiniteRanges(list)));
}
BENCHMARK(BM_ChartShapesFollowingData);

void BM_ChartShapesDeepZoom(benchmark::State& state)
{
    const ArrowList list = TenArrows();
    const ChartFrame frame = FrameForSize(699, 409);
    const ChartRanges ranges{5, 5 + 1e-10, 1.2320, 1.2320 + 1e-10};
    for (auto _ : state)
        benchmark::DoNotOptimize(ArrowShapes(list, frame, ranges));
}
BENCHMARK(BM_ChartShapesDeepZoom);

}  // namespace
