// Code-page conversion on Linux: UTF-8 by our own transcoder, every other
// code page through iconv. The ANSI and OEM code pages are UTF-8 unless a
// test selects others.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "../common/code_page_selection.h"
#include "../common/utf.h"
#include "../plat_text.h"

namespace {

unsigned resolve(unsigned code_page) {
  if (code_page == plat_cp_ansi) return plat_ansi_code_page();
  if (code_page == plat_cp_oem) return plat_oem_code_page();
  return code_page;
}

std::string iconv_name(unsigned code_page) { return "CP" + std::to_string(code_page); }

bool iconv_decode(unsigned code_page, const char* src, std::size_t count, std::u16string& out) {
  iconv_t cd = iconv_open("UTF-16LE", iconv_name(code_page).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(count * 2 + 2, u'\0');
  char* in = const_cast<char*>(src);
  std::size_t in_left = count;
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t out_left = out.size() * sizeof(char16_t);
  std::size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || in_left != 0) return false;
  out.resize(out.size() - out_left / sizeof(char16_t));
  return true;
}

// Converts one UTF-16 character (one unit, or a surrogate pair) at a time so
// that what the code page lacks becomes '?', one for each UTF-16 unit, as
// the Windows conversion does, and the rest goes on.
void iconv_encode(unsigned code_page, const char16_t* src, std::size_t count, std::string& out) {
  out.clear();
  iconv_t cd = iconv_open(iconv_name(code_page).c_str(), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    out.assign(count, '?');
    return;
  }
  char buffer[16];
  for (std::size_t i = 0; i < count;) {
    std::size_t units = 1;
    if (src[i] >= 0xD800 && src[i] <= 0xDBFF && i + 1 < count && src[i + 1] >= 0xDC00 &&
        src[i + 1] <= 0xDFFF) {
      units = 2;
    }
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src + i));
    std::size_t in_left = units * sizeof(char16_t);
    char* dst = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
    if (rc == static_cast<std::size_t>(-1)) {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
      out.append(units, '?');
    } else {
      out.append(buffer, dst);
    }
    i += units;
  }
  iconv_close(cd);
}

std::size_t source_count(const char* src, int src_len) {
  return src_len < 0 ? std::strlen(src) + 1 : static_cast<std::size_t>(src_len);
}

std::size_t source_count(const char16_t* src, int src_len) {
  return src_len < 0 ? plat_utf::utf16_length(src) + 1 : static_cast<std::size_t>(src_len);
}

template <typename Unit, typename Text>
int hand_out(const Text& result, Unit* dst, int dst_capacity) {
  if (result.size() > static_cast<std::size_t>(0x7FFFFFFF)) return 0;
  int n = static_cast<int>(result.size());
  if (dst == nullptr || dst_capacity == 0) return n;
  if (dst_capacity < n) return 0;
  std::memcpy(dst, result.data(), result.size() * sizeof(Unit));
  return n;
}

}  // namespace

// A Linux system's text is UTF-8, for its ANSI and OEM sides alike.
unsigned plat_ansi_code_page() {
  return plat_code_page_selection::ansi() != 0 ? plat_code_page_selection::ansi() : plat_cp_utf8;
}
unsigned plat_oem_code_page() {
  return plat_code_page_selection::oem() != 0 ? plat_code_page_selection::oem() : plat_cp_utf8;
}

int plat_multibyte_to_utf16(unsigned code_page, const char* src, int src_len, char16_t* dst,
                            int dst_capacity) {
  if (src == nullptr || src_len == 0) return 0;
  std::size_t count = source_count(src, src_len);
  unsigned cp = resolve(code_page);
  std::u16string result;
  bool ok = cp == plat_cp_utf8 ? plat_utf::utf8_to_utf16(src, count, result)
                               : iconv_decode(cp, src, count, result);
  if (!ok) return 0;
  return hand_out(result, dst, dst_capacity);
}

int plat_utf16_to_multibyte(unsigned code_page, const char16_t* src, int src_len, char* dst,
                            int dst_capacity) {
  if (src == nullptr || src_len == 0) return 0;
  std::size_t count = source_count(src, src_len);
  unsigned cp = resolve(code_page);
  std::string result;
  if (cp == plat_cp_utf8) {
    plat_utf::utf16_to_utf8(src, count, result);
  } else {
    iconv_encode(cp, src, count, result);
  }
  return hand_out(result, dst, dst_capacity);
}
