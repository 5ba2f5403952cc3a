/*
 * Splits a rectangle's rows into bands of equal height whose colours step evenly from start to
 * end, each channel rounded on its own.
 */
#include "core/VerticalGradient.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel {

namespace {

constexpr int kMaxBands = 32;

// numerator / denominator to the nearest integer, halves away from zero;
// denominator > 0.
int DivideRounded(int numerator, int denominator)
{
    // For example, 7/2 gives (14+2)/4 = 4 and -5/2 gives -(10+2)/4 = -3.
    const int magnitude = (2 * std::abs(numerator) + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

int Step(int start, int end, int band, int lastBand)
{
    // Band 0 gives start and band lastBand gives end exactly, whatever the rounding.
    return start + DivideRounded(band * (end - start), lastBand);
}

}  // namespace

std::vector<GradientBand> VerticalGradientBands(int width, int height, Rgb start, Rgb end)
{
    std::vector<GradientBand> bands;
    if (width <= 0 || height <= 0)
        return bands;
    if (start == end) {
        bands.push_back({0, height, start});
        return bands;
    }
    // For height 100, count is 32, bandHeight 3, and the last 4 rows get the end colour; for
    // height 1, bandHeight is 0 and only one end-colour band is made.
    const int count = std::max(2, std::min(kMaxBands, height));
    const int bandHeight = height / count;
    int top = 0;
    if (bandHeight > 0) {
        for (int band = 0; band < count; ++band, top += bandHeight) {
            const Rgb colour{Step(start.red, end.red, band, count - 1), Step(start.green, end.green, band, count - 1),
                             Step(start.blue, end.blue, band, count - 1)};
            bands.push_back({top, bandHeight, colour});
        }
    }
    if (top < height)
        bands.push_back({top, height - top, end});
    return bands;
}

}  // namespace vantrel
