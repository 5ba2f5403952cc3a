/*
 * Table-driven checks of VerticalGradientBands: each case gives a rectangle, two colours, the
 * expected band count and sample rows with their colours. The test expands the bands into one
 * colour per row, so gaps, overlaps and wrong colours all surface at the probed rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VerticalGradient.h"

using namespace vantrel;

namespace {

// Endpoint colours for the cases; pressed runs from darker at the top to lighter at the bottom, so
// its steps are positive and its halves round upward.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSilver{192, 192, 192};
constexpr Rgb kHotTop{255, 251, 219};
constexpr Rgb kHotBottom{251, 200, 95};
constexpr Rgb kPressedTop{221, 159, 56};
constexpr Rgb kPressedBottom{234, 226, 187};

// One sampled row and the colour it must have once the bands are expanded into rows.
struct Probe {
    int row;
    Rgb colour;
};

struct GradientCase {
    const char* name;
    int width;
    int height;
    Rgb start;
    Rgb end;
    // Exact number of bands expected; zero for empty or negative sizes, one when both colours are
    // equal.
    std::size_t bandCount;
    std::vector<Probe> probes;
};

// Expected colours worked out by hand: start + i * (end - start) / (n - 1),
// the quotient rounded with halves away from zero.
const GradientCase kCases[] = {
    {"H25_WhiteToSilver",
     75,
     25,
     kWhite,
     kSilver,
     25,
     {{0, kWhite},
      {1, {252, 252, 252}},
      {4, {244, 244, 244}} /* -10.5 -> -11 */,
      {12, {223, 223, 223}} /* -31.5 -> -32 */,
      {23, {195, 195, 195}},
      {24, kSilver}}},
    {"H21_WhiteToSilver",
     75,
     21,
     kWhite,
     kSilver,
     21,
     {{0, kWhite}, {10, {223, 223, 223}} /* -31.5 */, {19, {195, 195, 195}} /* -59.85 */, {20, kSilver}}},
    {"H25_Hot",
     75,
     25,
     kHotTop,
     kHotBottom,
     25,
     {{0, kHotTop}, {12, {253, 225, 157}} /* -2, -25.5, -62 */, {24, kHotBottom}}},
    {"H25_Pressed",
     75,
     25,
     kPressedTop,
     kPressedBottom,
     25,
     {{0, kPressedTop}, {12, {228, 193, 122}} /* 6.5, 33.5, 65.5 up */, {24, kPressedBottom}}},
    {"H1_OnlyTheEndColour", 10, 1, kWhite, kSilver, 1, {{0, kSilver}}},
    {"H2_StartThenEnd", 10, 2, kWhite, kSilver, 2, {{0, kWhite}, {1, kSilver}}},
    {"H33_LastRowLeftOver",
     10,
     33,
     kWhite,
     kSilver,
     33,
     {{0, kWhite}, {1, {253, 253, 253}} /* -63/31 = -2.03 */, {31, kSilver}, {32, kSilver}}},
    {"H50_EighteenRowsLeftOver",
     10,
     50,
     kWhite,
     kSilver,
     33,
     {{0, kWhite}, {30, {194, 194, 194}} /* -60.97 */, {31, kSilver}, {49, kSilver}}},
    {"H64_TwoRowsPerBand",
     10,
     64,
     kWhite,
     kSilver,
     32,
     {{0, kWhite}, {1, kWhite}, {2, {253, 253, 253}}, {3, {253, 253, 253}}, {62, kSilver}, {63, kSilver}}},
    {"EqualColours_OneFill", 10, 25, kHotTop, kHotTop, 1, {{0, kHotTop}, {24, kHotTop}}},
    {"H0_Nothing", 10, 0, kWhite, kSilver, 0, {}},
    {"Width0_Nothing", 0, 25, kWhite, kSilver, 0, {}},
    {"NegativeHeight_Nothing", 10, -3, kWhite, kSilver, 0, {}},
};

class VerticalGradientTest : public testing::TestWithParam<GradientCase> {};

TEST_P(VerticalGradientTest, BandsCoverEveryRowWithTheirColour)
{
    const GradientCase& c = GetParam();
    const std::vector<GradientBand> bands = VerticalGradientBands(c.width, c.height, c.start, c.end);
    // Stops the case on a wrong count before the tiling loop compares band tops.
    ASSERT_EQ(bands.size(), c.bandCount);

    // The bands tile the rows from the top without gap or overlap.
    std::vector<Rgb> rows;
    for (const GradientBand& band : bands) {
        EXPECT_EQ(band.top, static_cast<int>(rows.size()));
        EXPECT_GT(band.height, 0);
        // Appends band.height copies of the colour, so rows[r] becomes the colour of row r and
        // each band's top must equal the rows filled before it.
        rows.insert(rows.end(), band.height, band.colour);
    }
    // Skipped for empty cases, where no rows exist and c.height may be zero or negative.
    if (c.bandCount > 0)
        EXPECT_EQ(static_cast<int>(rows.size()), c.height);

    for (const Probe& probe : c.probes) {
        // A probe beyond the filled rows fails here instead of indexing past the vector.
        ASSERT_LT(probe.row, static_cast<int>(rows.size()));
        const Rgb& got = rows[probe.row];
        EXPECT_EQ(got, probe.colour) << "row " << probe.row << ": got " << got.red << ',' << got.green << ','
                                     << got.blue;
    }
}

// Each instantiation is named after its case's name field, so names must stay unique and valid
// test names.
INSTANTIATE_TEST_SUITE_P(Table, VerticalGradientTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GradientCase>& info) { return std::string(info.param.name); });

}  // namespace
