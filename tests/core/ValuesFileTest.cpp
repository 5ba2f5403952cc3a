/*
 * Checks how the values file is named and how prices are stored in it. ValuesFilePath puts ".dat"
 * on the executable's path, in place of any extension of its last part. EncodeValues writes ten
 * doubles as an 80-byte little-endian record. DecodeValues reads such a record back, fills missing
 * bytes with zero and ignores any bytes past the 80th.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/ValuesFile.h"
#include "core/ValuesPlace.h"

using namespace vantrel;

namespace {

struct PathCase {
    std::string name;
    std::string executable;
    // Every character here ends a folder part; only the text after the last of them can lose an
    // extension.
    std::string separators;
    std::string valuesFile;
};

class ValuesFilePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ValuesFilePathTest, ReplacesTheExtension)
{
    EXPECT_EQ(ValuesFilePath(GetParam().executable, GetParam().separators), GetParam().valuesFile);
}

// The extension starts at the last point of the last part. Dots in folder names stay, and a
// trailing point is replaced. A name that starts with a point loses the whole name, as
// posix_hidden_file shows.
const PathCase kPathCases[] = {
    {"windows_exe", "C:\\Tools\\calc.exe", "\\/:", "C:\\Tools\\calc.dat"},
    {"windows_two_dots", "C:\\Tools\\calc.old.exe", "\\/:", "C:\\Tools\\calc.old.dat"},
    {"windows_dotted_folder", "C:\\my.tools\\calc", "\\/:", "C:\\my.tools\\calc.dat"},
    {"windows_trailing_dot", "C:\\Tools\\calc.", "\\/:", "C:\\Tools\\calc.dat"},
    {"windows_drive_only", "C:calc", "\\/:", "C:calc.dat"},
    {"posix_plain", "/opt/vantrel/bin/vantrel", "/", "/opt/vantrel/bin/vantrel.dat"},
    {"posix_dotted_folder", "/home/a.b/vantrel", "/", "/home/a.b/vantrel.dat"},
    {"posix_extension", "/home/a/vantrel.bin", "/", "/home/a/vantrel.dat"},
    {"posix_hidden_file", "/home/a/.vantrel", "/", "/home/a/.dat"},
    {"no_separator", "vantrel", "/", "vantrel.dat"},
    {"utf8_folder", "/home/\xC3\xA9t\xC3\xA9.x/vantrel", "/", "/home/\xC3\xA9t\xC3\xA9.x/vantrel.dat"},
};
INSTANTIATE_TEST_SUITE_P(Paths, ValuesFilePathTest, testing::ValuesIn(kPathCases),
                         [](const auto& info) { return info.param.name; });

TEST(ValuesRecord, IsTenLittleEndianDoublesNewestFirst)
{
    // The eight prices not given must still be written, as zero bytes from 16 to 79.
    const ValuesRecord record = EncodeValues({1.0, -2.0});
    ASSERT_EQ(record.size(), 80u);
    // 1.0 is 0x3FF0000000000000: its high byte comes last.
    EXPECT_EQ(record[7], 0x3F);
    EXPECT_EQ(record[6], 0xF0);
    EXPECT_EQ(record[0], 0x00);
    EXPECT_EQ(record[15], 0xC0);  // -2.0 is 0xC000000000000000
    for (std::size_t i = 16; i < 80; ++i)
        EXPECT_EQ(record[i], 0);
}

TEST(ValuesRecord, RoundTripsBitForBit)
{
    // The values are compared as bit patterns, because == would accept -0.0 for +0.0 and fail
    // every NaN. The NaN payloads and the subnormal 5e-324 must come back unchanged.
    const Prices prices = {-0.0,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::bit_cast<double>(std::uint64_t{0x7FF4000000000001}),  // signalling NaN
                           std::bit_cast<double>(std::uint64_t{0xFFF8000000000123}),
                           5e-324,
                           std::numeric_limits<double>::max(),
                           1.23456,
                           0,
                           42};
    const Prices back = DecodeValues(EncodeValues(prices));
    for (std::size_t i = 0; i < prices.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back[i]), std::bit_cast<std::uint64_t>(prices[i])) << i;
}

TEST(ValuesRecord, ShortRecordsLeaveTheMissingBytesZero)
{
    const ValuesRecord full = EncodeValues({1.5, 2.5, -3.75, 4});
    // Twenty bytes hold two whole doubles and half of a third.
    const Prices twenty = DecodeValues(std::span(full).first(20));
    EXPECT_EQ(twenty[0], 1.5);
    EXPECT_EQ(twenty[1], 2.5);
    // Index 2 keeps its four low-order bytes (all zero for -3.75) and loses
    // the four high ones: it becomes +0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(twenty[2]), 0u);
    EXPECT_EQ(twenty[3], 0);

    const ValuesRecord odd = EncodeValues({1.1});  // 0x3FF199999999999A
    const Prices cut = DecodeValues(std::span(odd).first(4));
    // Only the low four bytes of 1.1's pattern arrive, so the value's bits equal those 32 bits and
    // its top half is zero.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(cut[0]), 0x999999999Au & 0xFFFFFFFFu);

    EXPECT_EQ(DecodeValues({}), Prices{});
}

TEST(ValuesRecord, LongerInputIsCutAt80Bytes)
{
    // The bytes past the 80th are 0xFF, which would read as NaNs. The result still equals
    // Prices{7}, so those bytes are not read.
    std::vector<unsigned char> bytes(200, 0xFF);
    const ValuesRecord record = EncodeValues({7});
    std::copy(record.begin(), record.end(), bytes.begin());
    EXPECT_EQ(DecodeValues(bytes), (Prices{7}));
}

}  // namespace
