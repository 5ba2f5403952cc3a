#pragma once

// The vertical gradient behind the buttons and the footer bar, as bands of
// whole pixel rows, so that the painting code only fills rectangles.

#include <vector>

namespace vantrel {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Rows top .. top + height - 1, filled across the whole width with colour.
struct GradientBand {
    int top = 0;
    int height = 0;
    Rgb colour;

    friend bool operator==(const GradientBand&, const GradientBand&) = default;
};

// At most 32 bands (at least 2) of equal height from start to end; the rows
// that do not divide evenly are left to the end colour at the bottom. An
// empty rectangle gives no band, equal colours one band over all rows.
// Bands of no height are left out.
std::vector<GradientBand> VerticalGradientBands(int width, int height, Rgb start, Rgb end);

}  // namespace vantrel
