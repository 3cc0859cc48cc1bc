// Conversions to the ANSI and OEM code pages: the byte and unit limits of
// the shared buffers, the boxes that refuse a text, and what a refusal
// leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "KestoLib/win/text_convert.h"
#include "tests/support/capture.h"
#include "tests/win/code_pages.h"

namespace {

using test_support::ConsoleCapture;
using test_support::MessageBoxLog;
using test_win::chinese_gbk;
using test_win::chinese_utf8;
using test_win::CodePageScope;

// Raised when the UTF-8 text needs more UTF-16 units than the shared wide buffer takes.
const char* const kUtf8TooLong = "!!!★ unicodeLen>511";
// Raised when the converted text would need more than 511 bytes in the ANSI code page.
const char* const kAnsiTooLong = "!!!★ s巜wcharU 511 ＜ len";

// Keeps NULL apart from an empty text, which a plain string comparison could not. It also copies
// the text, since the next conversion overwrites the shared buffer.
std::optional<std::string> as_optional(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// Exactly one box with an empty text and the given caption, or none.
void expect_boxes(const MessageBoxLog& log, const char* caption) {
  auto boxes = log.boxes();
  if (caption == nullptr) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  // The assertion leaves this helper when the count is wrong, so boxes[0] below is not read from
  // an empty list.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, caption);
  EXPECT_EQ(boxes[0].text, "");
  EXPECT_EQ(boxes[0].type, plat_mb_ok);
}

// ---- utf8_to_ansi ----

struct Utf8Case {
  const char* description;
  std::string input;
  std::optional<std::string> ansi;  // nullopt: NULL result
  const char* box = nullptr;        // caption of the one box, or none
  // With UTF-8 as the ANSI code page the result has the same bytes as the input; cases that need
  // two-byte characters choose plat_cp_gbk.
  unsigned code_page = plat_cp_utf8;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.description; }

class Utf8ToAnsi : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToAnsi, ConvertsOrRefuses) {
  const Utf8Case& c = GetParam();
  CodePageScope pages(c.code_page, c.code_page);
  MessageBoxLog log;
  ConsoleCapture quiet;
  char* result = utf8_to_ansi(c.input.c_str());
  EXPECT_EQ(as_optional(result), c.ansi);
  if (result != nullptr) {
    // The result points into the shared ansi_buffer, so it is valid only until the next conversion
    // and must not be freed.
    EXPECT_EQ(result, ansi_buffer);
  }
  // Checked for NULL results too: it tells a refusal for length, which shows a box, from an empty
  // or invalid text, which fails silently.
  expect_boxes(log, c.box);
}

// Two limits apply in turn. The first counts units: 511 characters and the terminator make 512, so
// 510 is the longest text accepted. The second counts ANSI bytes: 255 Chinese characters are 765
// bytes of UTF-8 but only 510 in code page 936, so they pass. The length of the input in bytes is
// not what decides.
INSTANTIATE_TEST_SUITE_P(
    Win, Utf8ToAnsi,
    testing::Values(
        // An empty text converts to NULL, not to "".
        Utf8Case{"EmptyIsNull", "", std::nullopt},
        Utf8Case{"Ascii510Fits", std::string(510, 'a'), std::string(510, 'a')},
        Utf8Case{"Ascii511TooManyUnits", std::string(511, 'a'), std::nullopt, kUtf8TooLong},
        Utf8Case{"InvalidUtf8IsNullWithoutBox", "ab\x80", std::nullopt},
        Utf8Case{"ChineseIntoGbk", "\xe4\xb8\xad\xe6\x96\x87", std::string("\xd6\xd0\xce\xc4"),
                 nullptr, plat_cp_gbk},
        // 300 units fit the wide buffer, but not their 600 ANSI bytes.
        Utf8Case{"Chinese300TooManyBytes", chinese_utf8(300), std::nullopt, kAnsiTooLong,
                 plat_cp_gbk},
        Utf8Case{"Chinese255Fits", chinese_utf8(255), chinese_gbk(255), nullptr, plat_cp_gbk}),
    [](const auto& info) { return std::string(info.param.description); });

// ---- wide_to_ansi ----

struct WideCase {
  const char* description;
  std::u16string input;
  std::optional<std::string> ansi;
  const char* box = nullptr;
  unsigned code_page = plat_cp_utf8;
};
void PrintTo(const WideCase& c, std::ostream* os) { *os << c.description; }

class WideToAnsi : public testing::TestWithParam<WideCase> {};

TEST_P(WideToAnsi, ConvertsOrRefuses) {
  const WideCase& c = GetParam();
  CodePageScope pages(c.code_page, c.code_page);
  MessageBoxLog log;
  ConsoleCapture quiet;
  // The input is already UTF-16, so the unit limit of utf8_to_ansi does not apply and 511 ASCII
  // characters are accepted here, one more than there.
  EXPECT_EQ(as_optional(wide_to_ansi(c.input.c_str())), c.ansi);
  expect_boxes(log, c.box);
}

// Only the converted bytes count, up to 511 of them. In code page 936, 255 characters give 510
// bytes and 256 give 512. In UTF-8 the 171 characters need 513 bytes, so the same text can pass or
// fail depending on the system's code page.
INSTANTIATE_TEST_SUITE_P(
    Win, WideToAnsi,
    testing::Values(WideCase{"EmptyIsNull", u"", std::nullopt},
                    WideCase{"Ascii511Fits", std::u16string(511, u'a'), std::string(511, 'a')},
                    WideCase{"Ascii512Refused", std::u16string(512, u'a'), std::nullopt,
                             kAnsiTooLong},
                    WideCase{"Chinese255Is510Bytes", std::u16string(255, u'\u4e2d'),
                             chinese_gbk(255), nullptr, plat_cp_gbk},
                    WideCase{"Chinese256Is512Bytes", std::u16string(256, u'\u4e2d'), std::nullopt,
                             kAnsiTooLong, plat_cp_gbk},
                    // Three UTF-8 bytes each where the ANSI code page is UTF-8.
                    WideCase{"Chinese171IsTooLongInUtf8", std::u16string(171, u'\u4e2d'),
                             std::nullopt, kAnsiTooLong}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(WideToAnsi, NullIsNull) {
  MessageBoxLog log;
  EXPECT_EQ(wide_to_ansi(nullptr), nullptr);
  EXPECT_EQ(utf8_to_ansi(nullptr), nullptr);
  EXPECT_TRUE(log.boxes().empty());
}

// A refusal leaves the earlier text in ansi_buffer, so a caller has to test the returned pointer;
// reading the buffer instead would show the previous name.
TEST(WideToAnsi, RefusalKeepsBufferAndNextConversionWorks) {
  CodePageScope pages(plat_cp_gbk, plat_cp_gbk);
  MessageBoxLog log;
  ConsoleCapture quiet;
  ASSERT_EQ(as_optional(wide_to_ansi(u"previous \u6587")), std::string("previous \xce\xc4"));

  // 300 characters need 600 bytes in code page 936, above the limit of 511.
  EXPECT_EQ(wide_to_ansi(std::u16string(300, u'\u4e2d').c_str()), nullptr);
  EXPECT_STREQ(ansi_buffer, "previous \xce\xc4");
  expect_boxes(log, kAnsiTooLong);

  EXPECT_EQ(as_optional(wide_to_ansi(u"ok")), std::string("ok"));
}

// Without a new terminator the second result would be "ab" followed by 398 letters left from the
// first.
TEST(WideToAnsi, ShorterResultIsTerminatedOverLongerOne) {
  ConsoleCapture quiet;
  ASSERT_NE(utf8_to_ansi(std::string(400, 'x').c_str()), nullptr);
  EXPECT_EQ(as_optional(utf8_to_ansi("ab")), std::string("ab"));
}

// ---- utf8_to_oem_string ----

struct OemCase {
  const char* description;
  std::string input;
  // Empty stands for a failed conversion as well as an empty input, because this function returns
  // a string and has no NULL result. Only the box tells the length refusal apart.
  std::string oem;
  const char* box = nullptr;
  unsigned code_page = plat_cp_utf8;
};
void PrintTo(const OemCase& c, std::ostream* os) { *os << c.description; }

class Utf8ToOem : public testing::TestWithParam<OemCase> {};

TEST_P(Utf8ToOem, ConvertsOrGivesEmpty) {
  const OemCase& c = GetParam();
  CodePageScope pages(c.code_page, c.code_page);
  MessageBoxLog log;
  ConsoleCapture quiet;
  EXPECT_EQ(utf8_to_oem_string(c.input.c_str()), c.oem);
  expect_boxes(log, c.box);
}

// The unit limit is the same as for utf8_to_ansi, so 510 units pass and 511 do not. The bytes C0
// AF are an overlong form, which is not valid UTF-8, and give an empty result without a box.
INSTANTIATE_TEST_SUITE_P(
    Win, Utf8ToOem,
    testing::Values(
        OemCase{"Empty", "", ""}, OemCase{"InvalidUtf8IsEmpty", "\xc0\xaf", ""},
        OemCase{"Ascii510Fits", std::string(510, 'a'), std::string(510, 'a')},
        // No byte limit on the OEM side: 510 units give 1020 bytes.
        OemCase{"Chinese510IntoGbk", chinese_utf8(510), chinese_gbk(510), nullptr, plat_cp_gbk},
        // A text that does not fit the wide buffer is refused before any
        // unit is written (AddressSanitizer guards the buffer's end).
        OemCase{"Ascii511DoesNotFit", std::string(511, 'a'), "", kUtf8TooLong},
        OemCase{"Ascii4000DoesNotFit", std::string(4000, 'a'), "", kUtf8TooLong}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(Utf8ToOem, NullIsEmptyAndRefusalLeavesBuffersUsable) {
  MessageBoxLog log;
  ConsoleCapture quiet;
  EXPECT_EQ(utf8_to_oem_string(nullptr), "");
  // Puts a known text into ansi_buffer, so the check after the refused OEM conversion can show
  // that it was not touched.
  ASSERT_EQ(as_optional(utf8_to_ansi("kept")), std::string("kept"));
  EXPECT_EQ(utf8_to_oem_string(std::string(2000, 'z').c_str()), "");
  EXPECT_STREQ(ansi_buffer, "kept");
  EXPECT_EQ(utf8_to_oem_string("after"), "after");
  // Only the text of 2000 letters raised a box; the null input and the three accepted or checked
  // texts around it added none.
  EXPECT_EQ(log.boxes().size(), 1u);
}

}  // namespace
