// The platform layer's code-page conversion, as the module relies on it:
// the counting rules of the Windows calls, strict decoding, '?' for what a
// code page lacks, and code page 936 when a test selects it.
#include <gtest/gtest.h>

#include <string>

#include "platform/plat_text.h"

namespace {

// The selection is global state. Restoring it in the destructor keeps it within one block, even
// when a check leaves the test early.
struct SelectCodePages {
  SelectCodePages(unsigned ansi, unsigned oem) { plat_select_code_pages(ansi, oem); }
  ~SelectCodePages() { plat_select_code_pages(0, 0); }
};

// Converts in two calls: the first, with no buffer, returns the needed count, and the second fills
// a string of exactly that size. A refused input counts 0 and gives an empty string. With len -1
// the terminator is counted too and becomes part of the result.
std::u16string decode(unsigned cp, const std::string& bytes, int len) {
  int n = plat_multibyte_to_utf16(cp, bytes.c_str(), len, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (n > 0) {
    EXPECT_EQ(plat_multibyte_to_utf16(cp, bytes.c_str(), len, out.data(), n), n);
  }
  return out;
}

// The inverse of decode, with the same two calls. The length is passed explicitly, so the result
// holds no terminator.
std::string encode(unsigned cp, const std::u16string& text) {
  int n = plat_utf16_to_multibyte(cp, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) {
    EXPECT_EQ(plat_utf16_to_multibyte(cp, text.c_str(), static_cast<int>(text.size()), out.data(), n), n);
  }
  return out;
}

struct DecodeCase {
  // This becomes the suffix of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* description;
  std::string bytes;
  int count;  // units including the terminator, 0 when refused
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, CountsUnitsWithTerminator) {
  const DecodeCase& c = GetParam();
  // Length -1 counts the terminator, so valid text gives at least 1 and 0 can only mean refusal.
  // Two Chinese characters in six bytes give 2 + 1 = 3, and one character outside the basic plane
  // also gives 3, because it needs two units.
  EXPECT_EQ(plat_multibyte_to_utf16(plat_cp_utf8, c.bytes.c_str(), -1, nullptr, 0), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, Utf8Decode,
    testing::Values(DecodeCase{"Empty", "", 1}, DecodeCase{"Ascii", "abc", 4},
                    DecodeCase{"TwoChinese", "\xe4\xb8\xad\xe6\x96\x87", 3},
                    DecodeCase{"AstralIsSurrogatePair", "\xf0\x9f\x98\x80", 3},
                    DecodeCase{"LoneContinuation", "a\x80", 0},
                    DecodeCase{"Truncated", "\xe4\xb8", 0},
                    DecodeCase{"Overlong", "\xc0\xaf", 0},
                    DecodeCase{"EncodedSurrogate", "\xed\xa0\x80", 0},
                    DecodeCase{"AboveUnicode", "\xf4\x90\x80\x80", 0}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(PlatformText, ExplicitLengthHasNoTerminator) {
  EXPECT_EQ(decode(plat_cp_utf8, "abc", 3), u"abc");
  // The explicit length 4 keeps the terminator in the expected string; built from the pointer
  // alone it would end after three units.
  EXPECT_EQ(decode(plat_cp_utf8, "abc", -1), std::u16string(u"abc\0", 4));
  EXPECT_EQ(plat_multibyte_to_utf16(plat_cp_utf8, "abc", 0, nullptr, 0), 0);
}

TEST(PlatformText, ShortDestinationFailsAndCountOnlyNeedsNoBuffer) {
  char16_t small[2] = {u'x', u'x'};
  // The text needs four units with its terminator and only two are offered, so the call returns 0
  // and not a partial count.
  EXPECT_EQ(plat_multibyte_to_utf16(plat_cp_utf8, "abc", -1, small, 2), 0);
  char out[2];
  EXPECT_EQ(plat_utf16_to_multibyte(plat_cp_utf8, u"abc", -1, out, 2), 0);
  EXPECT_EQ(plat_utf16_to_multibyte(plat_cp_utf8, u"abc", -1, nullptr, 0), 4);
}

TEST(PlatformText, SelectedCodePagesStandForAnsiAndOem) {
  // The system's own pages are read before anything is selected, so that the end of the test can
  // show that both were restored.
  unsigned system_ansi = plat_ansi_code_page();
  unsigned system_oem = plat_oem_code_page();
  {
    SelectCodePages gbk(plat_cp_gbk, plat_cp_gbk);
    EXPECT_EQ(plat_ansi_code_page(), 936u);
    EXPECT_EQ(encode(plat_cp_ansi, u"\u4e2d"), "\xd6\xd0");
    EXPECT_EQ(encode(plat_cp_oem, u"\u4e2d"), "\xd6\xd0");
  }
  {
    SelectCodePages utf8(plat_cp_utf8, plat_cp_utf8);
    EXPECT_EQ(encode(plat_cp_ansi, u"\u4e2d"), "\xe4\xb8\xad");
  }
  EXPECT_EQ(plat_ansi_code_page(), system_ansi);
  EXPECT_EQ(plat_oem_code_page(), system_oem);
}

TEST(PlatformText, Gbk300ChineseCharactersAre600Bytes) {
  std::u16string text(300, u'\u4e2d');
  EXPECT_EQ(encode(plat_cp_gbk, text).size(), 600u);
}

TEST(PlatformText, GbkRoundTripOfModuleMarks) {
  // The marks the module's messages are made of all exist in code page 936.
  std::string utf8 = "\xe2\x98\x85\xe5\x8d\x8d\xe4\xb8\x85\xef\xbc\x9c\xc2\xb7";  // ★卍丅＜·
  std::u16string wide = decode(plat_cp_utf8, utf8, static_cast<int>(utf8.size()));
  std::string gbk = encode(plat_cp_gbk, wide);
  // A question mark would mean that a mark had no place in the code page. None occurs in the
  // source, so finding one can only come from a replacement.
  EXPECT_EQ(gbk.find('?'), std::string::npos);
  EXPECT_EQ(decode(plat_cp_gbk, gbk, static_cast<int>(gbk.size())), wide);
}

TEST(PlatformText, MissingCharacterBecomesQuestionMark) {
  // The replacement is made per UTF-16 unit, so the emoji's surrogate pair turns into two question
  // marks.
  EXPECT_EQ(encode(plat_cp_gbk, u"a\U0001F600b"), "a??b");  // emoji: not in 936
  // In UTF-8 a lone surrogate becomes U+FFFD, the bytes ef bf bd. The literals are split before
  // the b because it is a hex digit and would be read as part of the escape.
  EXPECT_EQ(encode(plat_cp_utf8, std::u16string(u"a\xd800" u"b")), "a\xef\xbf\xbd" "b");
}

TEST(PlatformText, InvalidGbkIsRefused) {
  // The byte d6 opens a two-byte character in this code page, and its second byte is absent.
  EXPECT_EQ(plat_multibyte_to_utf16(plat_cp_gbk, "\xd6", 1, nullptr, 0), 0);
}

TEST(PlatformText, NullSourceIsRefused) {
  EXPECT_EQ(plat_multibyte_to_utf16(plat_cp_utf8, nullptr, -1, nullptr, 0), 0);
  EXPECT_EQ(plat_utf16_to_multibyte(plat_cp_utf8, nullptr, -1, nullptr, 0), 0);
}

}  // namespace
