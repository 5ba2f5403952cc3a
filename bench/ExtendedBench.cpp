// One Calculate on the software extended type against the same on the
// compiler's own 80-bit long double, and their ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "ExtendedCalculate.h"

namespace vantrel_soft {
void RunCalculates(const std::array<std::string, 10>& texts, int count);
}

namespace {

void BM_CalculateNativeExtended(benchmark::State& state)
{
    for (auto _ : state)
        vantrel::RunCalculates(vantrel::kBenchLadder, 1);
}
BENCHMARK(BM_CalculateNativeExtended);

void BM_CalculateSoftExtended(benchmark::State& state)
{
    for (auto _ : state)
        vantrel_soft::RunCalculates(vantrel::kBenchLadder, 1);
}
BENCHMARK(BM_CalculateSoftExtended);

// Both in turn, timed apart; the "soft/native" counter is the figure to watch.
void BM_CalculateSoftOverNative(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 32;
    Clock::duration native{}, soft{};
    for (auto _ : state) {
        const auto start = Clock::now();
        vantrel::RunCalculates(vantrel::kBenchLadder, kBatch);
        const auto middle = Clock::now();
        vantrel_soft::RunCalculates(vantrel::kBenchLadder, kBatch);
        const auto end = Clock::now();
        native += middle - start;
        soft += end - middle;
    }
    const double calculates = static_cast<double>(state.iterations()) * kBatch;
    state.counters["native_ns"] = std::chrono::duration<double, std::nano>(native).count() / calculates;
    state.counters["soft_ns"] = std::chrono::duration<double, std::nano>(soft).count() / calculates;
    state.counters["soft/native"] = static_cast<double>(soft.count()) / static_cast<double>(native.count());
}
BENCHMARK(BM_CalculateSoftOverNative);

}  // namespace
