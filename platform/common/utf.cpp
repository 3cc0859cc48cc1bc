/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. Decoding UTF-8 stops at the
 * first malformed sequence and reports failure, while encoding to UTF-8 substitutes what it cannot
 * pair and carries on. Both clear the caller's string first and go by an explicit count, so a NUL
 * inside the input is converted like any other character.
 */
#include "utf.h"

namespace plat_utf {

bool utf8_to_utf16(const char* src, std::size_t count, std::u16string& out) {
  out.clear();
  out.reserve(count);
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  std::size_t i = 0;
  while (i < count) {
    unsigned char c = s[i];
    char32_t cp;
    std::size_t extra;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      extra = 3;
    } else {
      return false;  // continuation byte, C0/C1 overlong lead, or above U+10FFFF
    }
    // Here i < count, so the subtraction cannot wrap; checking first keeps the loop below from
    // reading past the input.
    if (count - i <= extra) return false;  // truncated
    for (std::size_t k = 1; k <= extra; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
    // 80 80 to 0x110000.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    // U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return true;
}

static void put_utf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void utf16_to_utf8(const char16_t* src, std::size_t count, std::string& out) {
  out.clear();
  // A unit gives at most three bytes; a surrogate pair gives four for its two units.
  out.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = src[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && src[i + 1] >= 0xDC00 &&
        src[i + 1] <= 0xDFFF) {
      put_utf8(0x10000 + ((u - 0xD800) << 10) + (src[i + 1] - 0xDC00), out);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put_utf8(0xFFFD, out);
    } else {
      put_utf8(u, out);
    }
  }
}

// Counts units, not code points; the text must be non-null and end in a zero unit.
std::size_t utf16_length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace plat_utf
