// The gzip/DEFLATE decoder: the three block kinds, overlapping copies,
// gzip members and header fields, and refusal of damaged streams.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/blend/blend_inflate.h"
#include "tests/host/blend/test_blend_data.h"

namespace {

using Bytes = std::vector<std::byte>;

// N counts the literal's terminating zero, so N - 1 bytes are copied: "\x07" has N = 2 and gives
// one byte. Taking the length from the array type, not from strlen, keeps zero bytes inside a
// stream.
template <std::size_t N>
Bytes bytes_of(const char (&s)[N]) {
  Bytes b(N - 1);
  std::memcpy(b.data(), s, N - 1);
  return b;
}
std::string text_of(const Bytes& b) { return std::string(reinterpret_cast<const char*>(b.data()), b.size()); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Raw DEFLATE streams written by zlib (level 0, a fixed-code block, a
// dynamic-code block, and a 300-byte run that copies from distance 1).
struct InflateCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  std::string description;
  Bytes stream;
  std::string expected;
};
// gtest finds this overload by argument-dependent lookup and prints the description in place of a
// dump of the struct's bytes.
void PrintTo(const InflateCase& c, std::ostream* os) { *os << c.description; }

std::vector<InflateCase> inflate_cases() {
  // The text is 4 x (3 x 45 + 41) = 704 characters long.
  std::string dynamic_text = repeat(
      repeat("The quick brown fox jumps over the lazy dog. ", 3) + "Pack my box with five dozen liquor jugs. ", 4);
  return {
      {"Stored",
       bytes_of("\x01\x23\x00\xdc\xff\x53\x74\x6f\x72\x65\x64\x20\x62\x6c\x6f\x63\x6b\x3a\x20\x63\x6f\x70\x69\x65\x64"
                "\x20\x62\x79\x74\x65\x20\x66\x6f\x72\x20\x62\x79\x74\x65\x2e"),
       "Stored block: copied byte for byte."},
      {"FixedCodes", bytes_of("\x4b\x4c\x4a\x4e\x44\x45\x0a\x19\xa9\x39\x39\xf9\xc8\x24\x00"),
       "abcabcabcabcabcabc hello hello hello"},
      {"DynamicCodes",
       bytes_of("\xed\x8e\xcb\x11\x80\x20\x10\xc5\x5a\x79\x15\x58\x8b\x07\x1b\xf0\xb3\xc0\xaa\xb8\x82\x80\x4a\xf5\x6e"
                "\x13\x1e\x9c\xf1\x9c\x64\x26\x9d\x23\x84\xcc\xe3\x82\x21\xca\xb9\xc1\xc8\x85\x39\xfb\xfd\x80\x14\x8a"
                "\x48\x8a\xd7\xbe\xde\x98\xc4\x36\xe8\x5e\x93\xdb\x5e\x3d\x7f\x63\x50\xe9\xe4\xe4\x60\xb8\x90\xa2\x4a"
                "\x1b\x56\x0e\x59\xa2\xb6\xf6\x78\x73\xe1\xff\xfd\xe2\xef\x03"),
       dynamic_text},
      {"OverlappingRun", bytes_of("\xab\xaa\x1a\x05\xc4\x02\x00"), std::string(300, 'z')},
  };
}

class InflateTest : public testing::TestWithParam<InflateCase> {};

TEST_P(InflateTest, DecodesAndEveryTruncationFails) {
  const InflateCase& c = GetParam();
  Bytes out;
  std::size_t used = 0;
  std::string error;
  // The limit of 1 MiB is far above the longest expected text, so it plays no part here.
  ASSERT_TRUE(blend::inflate_raw(c.stream, 1 << 20, out, used, error)) << error;
  EXPECT_EQ(text_of(out), c.expected);
  // The decoder must report that it consumed the whole stream. The loop below leans on this: with
  // a spare byte at the end, the longest prefix would still decode.
  EXPECT_EQ(used, c.stream.size());
  // Every shorter prefix is cut inside the data: an error, never a crash.
  for (std::size_t n = 0; n < c.stream.size(); ++n) {
    SCOPED_TRACE(n);
    // A fresh vector of n bytes, so the decoder is given no view of the bytes after the cut. n = 0
    // is the empty stream, which must be refused too.
    Bytes cut(c.stream.begin(), c.stream.begin() + static_cast<std::ptrdiff_t>(n));
    out.clear();
    // Cleared so that a message left by the previous prefix can't satisfy the check that an error
    // was given.
    error.clear();
    EXPECT_FALSE(blend::inflate_raw(cut, 1 << 20, out, used, error));
    EXPECT_FALSE(error.empty());
  }
}

// The lambda supplies the name suffix, as in
// Blend/InflateTest.DecodesAndEveryTruncationFails/Stored.
INSTANTIATE_TEST_SUITE_P(Blend, InflateTest, testing::ValuesIn(inflate_cases()),
                         [](const auto& info) { return info.param.description; });

struct BadStreamCase {
  std::string description;
  Bytes stream;
  std::string message;  // part of the error
  // The default leaves room enough that a refusal comes from the stream itself. OutputLimit lowers
  // it to 100 for the stream that OverlappingRun expands to 300 bytes.
  std::size_t max_output = 1 << 20;
};
void PrintTo(const BadStreamCase& c, std::ostream* os) { *os << c.description; }

class InflateBadStreamTest : public testing::TestWithParam<BadStreamCase> {};

TEST_P(InflateBadStreamTest, Refused) {
  const BadStreamCase& c = GetParam();
  Bytes out;
  std::size_t used = 0;
  std::string error;
  EXPECT_FALSE(blend::inflate_raw(c.stream, c.max_output, out, used, error));
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  // Output written before the failure may remain, but it must stay within the limit even when the
  // limit is the cause of the refusal.
  EXPECT_LE(out.size(), c.max_output);
}

INSTANTIATE_TEST_SUITE_P(
    Blend, InflateBadStreamTest,
    testing::Values(BadStreamCase{"ReservedBlockType", bytes_of("\x07"), "invalid block type"},
                    BadStreamCase{"StoredLengthCheck", bytes_of("\x01\x05\x00\x00\x00"), "length check"},
                    // A fixed-code block whose first code copies from distance 1.
                    BadStreamCase{"DistanceBeforeStart", bytes_of("\x03\x02\x00"), "distance"},
                    BadStreamCase{"OutputLimit", bytes_of("\xab\xaa\x1a\x05\xc4\x02\x00"), "allowed size", 100}),
    [](const auto& info) { return info.param.description; });

TEST(BlendGzip, MemberWithFileNameAndCheckedTrailer) {
  Bytes gz = bytes_of(
      "\x1f\x8b\x08\x08\x00\x00\x00\x00\x00\x03\x6e\x61\x6d\x65\x2e\x74\x78\x74\x00\x4b\xaf\xca\x2c\x50\xc8\x4d\xcd"
      "\x4d\x4a\x2d\x52\x28\xcf\x2c\xc9\x50\x48\x54\x48\xcb\xcc\x49\x55\xc8\x4b\xcc\x4d\xe5\x02\x00\x5d\x8c\x55\x95"
      "\x1d\x00\x00\x00");
  ASSERT_TRUE(blend::is_gzip(gz));
  Bytes out;
  std::string error;
  ASSERT_TRUE(blend::gzip_decompress(gz, 1 << 20, out, error)) << error;
  EXPECT_EQ(text_of(out), "gzip member with a file name\n");

  Bytes bad_crc = gz;
  // A gzip member ends in eight bytes: the CRC-32, then the uncompressed length, both low byte
  // first. Size - 8 is therefore the lowest CRC byte.
  bad_crc[gz.size() - 8] ^= std::byte{1};
  EXPECT_FALSE(blend::gzip_decompress(bad_crc, 1 << 20, out, error));
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;

  Bytes bad_length = gz;
  // The lowest length byte: flipping bit 0 turns 29, the length of the text, into 28. The CRC
  // still matches, so the error has to come from the length check.
  bad_length[gz.size() - 4] ^= std::byte{1};
  EXPECT_FALSE(blend::gzip_decompress(bad_length, 1 << 20, out, error));
  EXPECT_NE(error.find("length"), std::string::npos) << error;

  // The cuts fall in the fixed header, the file name, the compressed data and the trailer in turn.
  for (std::size_t n = 0; n < gz.size(); ++n) {
    SCOPED_TRACE(n);
    Bytes cut(gz.begin(), gz.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(blend::gzip_decompress(cut, 1 << 20, out, error));
  }
}

TEST(BlendGzip, ConcatenatedMembersJoin) {
  Bytes gz = bytes_of(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\xcb\x2c\x2a\x2e\xd1\x01\x00\xd7\x36\x47\x15\x06\x00\x00\x00"
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x2b\x4e\x4d\xce\xcf\x4b\x01\x00\x69\x11\x1f\xb6\x06\x00\x00\x00");
  Bytes out;
  std::string error;
  // Each member carries its own CRC and length (6 bytes each here), so the checks must start
  // afresh at the second member while the output goes on growing.
  ASSERT_TRUE(blend::gzip_decompress(gz, 1 << 20, out, error)) << error;
  EXPECT_EQ(text_of(out), "first,second");
}

// The published check value of this CRC is taken over the nine digits alone; bytes_of drops the
// terminating zero that would change it.
TEST(BlendGzip, Crc32CheckValue) { EXPECT_EQ(blend::crc32(bytes_of("123456789")), 0xCBF43926u); }

TEST(BlendGzip, CompressedBlendFileInflates) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  Bytes gz = blend_test::read_bytes(blend_test::data_path(blend_test::kAlphaFile));
  // Pins the exact file, so that another copy stops the test here and not at the inflated size
  // below.
  ASSERT_EQ(gz.size(), 165165u);
  Bytes out;
  std::string error;
  ASSERT_TRUE(blend::gzip_decompress(gz, blend::kMaxInflatedSize, out, error)) << error;
  EXPECT_EQ(out.size(), 746216u);
  EXPECT_EQ(text_of(Bytes(out.begin(), out.begin() + 12)), "BLENDER-v280");
}

}  // namespace
