// 图点值 and f图点灰 over images the test holds, and the index arithmetic
// for images past 2^31 values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/win/desktop_exports.h"
#include "KestoLib/win/pixel_read.h"

namespace {

constexpr std::uint32_t kCanary = 0xDEADBEEF;

TEST(PixelValue, RowsOfFourTimesWidthValues) {
  std::vector<std::uint32_t> pixels(4 * 10 * 3);
  std::iota(pixels.begin(), pixels.end(), 0u);
  std::uint32_t out[5] = {0, 0, 0, 0, kCanary};
  int width = 10;
  int position[2] = {8, 2};  // value 8 of row 2: column 2's first channel
  图点值(pixels.data(), &width, position, out);
  EXPECT_EQ(out[0], 88u);
  EXPECT_EQ(out[1], 89u);
  EXPECT_EQ(out[2], 90u);
  EXPECT_EQ(out[3], 91u);
  EXPECT_EQ(out[4], kCanary);
}

// Float channels pass bit for bit, a NaN's payload and a negative zero too.
TEST(PixelValue, ChannelsPassBitForBit) {
  const std::uint32_t bits[4] = {0x7FC01234u, 0x80000000u, 0x3F800000u, 0xFFFFFFFFu};
  std::uint32_t out[4] = {};
  int width = 1;
  int position[2] = {0, 0};
  图点值(bits, &width, position, out);
  EXPECT_EQ(std::memcmp(out, bits, sizeof bits), 0);
}

struct IndexCase {
  const char* name;
  int column_offset;
  int row;
  int width;
  std::int64_t index;
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class PixelIndex : public testing::TestWithParam<IndexCase> {};

// 4 x row x width is formed in 64 bits: an image of 8192 x 65536 pixels has
// 2^31 values, past what a 32-bit index reaches.
TEST_P(PixelIndex, SixtyFourBitArithmetic) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(pixel_value_index(c.column_offset, c.row, c.width), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Images, PixelIndex,
    testing::Values(IndexCase{"Small", 8, 2, 10, 88},
                    IndexCase{"FirstPastTwoToThe31", 0, 65536, 8192, std::int64_t{1} << 31},
                    IndexCase{"LastOfAHugeImage", 4 * 8191 + 3, 65535, 8192,
                              (std::int64_t{1} << 31) - 1},
                    IndexCase{"TallAndWide", 12, 40000, 30000, 12 + 4LL * 40000 * 30000},
                    IndexCase{"LargestRow", 3, std::numeric_limits<int>::max(), 1 << 28,
                              3 + 4LL * 2147483647LL * (1LL << 28)}),
    [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

struct GreyCase {
  const char* name;
  float channels[4];
  float grey;
  float inverted;
};
void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }

class PixelGrey : public testing::TestWithParam<GreyCase> {};

TEST_P(PixelGrey, MeanOfFourChannels) {
  const GreyCase& c = GetParam();
  EXPECT_FLOAT_EQ(f图点灰(c.channels, false), c.grey);
  EXPECT_FLOAT_EQ(f图点灰(c.channels, true), c.inverted);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, PixelGrey,
    testing::Values(GreyCase{"AlphaOnly", {0, 0, 0, 1}, 0.25f, 0.75f},
                    GreyCase{"White", {1, 1, 1, 1}, 1.0f, 0.0f},
                    GreyCase{"Mixed", {0.2f, 0.4f, 0.6f, 0.0f}, 0.3f, 0.7f},
                    GreyCase{"Bright", {2, 2, 2, 2}, 2.0f, -1.0f}),
    [](const testing::TestParamInfo<GreyCase>& info) { return std::string(info.param.name); });

}  // namespace
