// The engine's hot paths next to the standard library's conversions on the
// same inputs; the ratio of the two lines is the figure to watch.

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "ExtendedCalculate.h"
#include "core/Ladder.h"
#include "core/NumberText.h"

using namespace vantrel;

namespace {

// Currency-like prices with four or five decimals.
std::vector<double> SamplePrices()
{
    std::mt19937_64 random(42);
    std::uniform_int_distribution<long> ticks(50000, 200000);
    std::vector<double> prices(1024);
    for (std::size_t i = 0; i < prices.size(); ++i)
        prices[i] = static_cast<double>(ticks(random)) / (i % 2 ? 1e4 : 1e5);
    return prices;
}

std::vector<std::string> SampleTexts()
{
    std::vector<std::string> texts;
    for (double price : SamplePrices()) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, price).ptr;
        texts.emplace_back(buffer, end);
    }
    return texts;
}

void BM_FormatPrice(benchmark::State& state)
{
    const auto prices = SamplePrices();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatPrice(prices[i++ % prices.size()]));
}
BENCHMARK(BM_FormatPrice);

void BM_StdToChars(benchmark::State& state)
{
    const auto prices = SamplePrices();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, prices[i++ % prices.size()],
                                          std::chars_format::fixed, 4);
        benchmark::DoNotOptimize(std::string(buffer, result.ptr));
    }
}
BENCHMARK(BM_StdToChars);

void BM_ParseNumber(benchmark::State& state)
{
    const auto texts = SampleTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TryParseNumber(texts[i++ % texts.size()]));
}
BENCHMARK(BM_ParseNumber);

void BM_StdFromChars(benchmark::State& state)
{
    const auto texts = SampleTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        double value;
        benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_StdFromChars);

// Ten texts read and two shares written with the standard library's
// conversions alone: the floor a Calculate could reach. The Calculate itself
// is BM_CalculateNativeExtended (ExtendedBench.cpp), on the same ladder.
void BM_CalculateStdConversionsOnly(benchmark::State& state)
{
    const auto& texts = kBenchLadder;
    char buffer[64];
    for (auto _ : state) {
        double values[kLadderSize];
        for (int i = 0; i < kLadderSize; ++i) {
            const std::string& text = texts[static_cast<std::size_t>(i)];
            std::from_chars(text.data(), text.data() + text.size(), values[i]);
        }
        for (int i = 0; i < 2; ++i) {
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::fixed, 2);
            benchmark::DoNotOptimize(std::string(buffer, result.ptr));
        }
    }
}
BENCHMARK(BM_CalculateStdConversionsOnly);

}  // namespace
