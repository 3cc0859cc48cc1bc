#include "KestoLib/win/text_convert.h"

#include <cstring>
#include <string>

#include "platform/plat_dialog.h"
#include "platform/plat_text.h"

namespace {

// Constant-initialised, so they are ready before any other global is built.
char ansi_storage[text_buffer_size];
char16_t wide_storage[text_buffer_size];

std::size_t utf16_length(const char16_t* text) {
  return std::char_traits<char16_t>::length(text);
}

// Decodes `text` into `wide_buffer`. The result is the number of UTF-16
// units with the terminator, 0 when the text cannot be decoded or does not
// fit (the latter after the box): then `wide_buffer` is untouched.
int decode_utf8_into_wide_buffer(const char* text) {
  if (text == nullptr) return 0;
  int n = plat_multibyte_to_utf16(plat_cp_utf8, text, -1, nullptr, 0);
  if (n == 0) return 0;
  if (n >= text_buffer_size) {
    plat_message_box("", "!!!★ unicodeLen>511", plat_mb_ok);
    return 0;
  }
  // n + 1 <= 512: the clear stays inside the buffer.
  std::memset(wide_buffer, 0, static_cast<std::size_t>(n + 1) * sizeof(char16_t));
  plat_multibyte_to_utf16(plat_cp_utf8, text, -1, wide_buffer, n);
  return n;
}

}  // namespace

char* const ansi_buffer = ansi_storage;
char16_t* const wide_buffer = wide_storage;

char* utf8_to_ansi(const char* text) {
  if (decode_utf8_into_wide_buffer(text) == 0) return nullptr;
  return wide_to_ansi(wide_buffer);
}

char* wide_to_ansi(const char16_t* text) {
  if (text == nullptr) return nullptr;
  std::size_t units = utf16_length(text);
  if (units >= static_cast<std::size_t>(0x7FFFFFFF)) return nullptr;
  int len = static_cast<int>(units);
  // Byte count without the terminator; 0 for an empty text.
  int m = plat_utf16_to_multibyte(plat_cp_ansi, text, len, nullptr, 0);
  if (m == 0) return nullptr;
  if (m >= text_buffer_size) {
    plat_message_box("", "!!!★ s巜wcharU 511 ＜ len", plat_mb_ok);
    return nullptr;
  }
  plat_utf16_to_multibyte(plat_cp_ansi, text, len, ansi_buffer, m);
  ansi_buffer[m] = '\0';
  return ansi_buffer;
}

std::string utf8_to_oem_string(const char* text) {
  if (decode_utf8_into_wide_buffer(text) == 0) return std::string();
  // Byte count with the terminator.
  int k = plat_utf16_to_multibyte(plat_cp_oem, wide_buffer, -1, nullptr, 0);
  if (k <= 1) return std::string();
  std::string result(static_cast<std::size_t>(k), '\0');
  if (plat_utf16_to_multibyte(plat_cp_oem, wide_buffer, -1, result.data(), k) != k) {
    return std::string();
  }
  result.resize(static_cast<std::size_t>(k - 1));
  return result;
}
