// Formatting and capture, the same on every platform; the raw write is each
// side's own plat_console_write.
#include <cstdio>
#include <string>
#include <vector>

#include "../plat_console.h"
#include "../plat_text.h"
#include "console_capture.h"

namespace {
struct Capture {
  bool open = false;
  std::string out;
  std::string err;
};
Capture capture;
}  // namespace

bool plat_console_capture::take(plat_stream stream, const char* bytes, std::size_t count) {
  // With no capture open the bytes are left to the caller. Any stream other than plat_stderr goes
  // to the stdout text.
  if (!capture.open) return false;
  (stream == plat_stderr ? capture.err : capture.out).append(bytes, count);
  return true;
}

// Beginning again while a capture is open drops what it had gathered; captures do not nest.
void plat_console_capture_begin() {
  capture.open = true;
  capture.out.clear();
  capture.err.clear();
}

void plat_console_capture_end(std::string* r_stdout, std::string* r_stderr) {
  capture.open = false;
  if (r_stdout != nullptr) *r_stdout = std::move(capture.out);
  if (r_stderr != nullptr) *r_stderr = std::move(capture.err);
  // A moved-from string has unspecified content, and a null argument leaves its text in place, so
  // both are emptied here.
  capture.out.clear();
  capture.err.clear();
}

int plat_vprintf(plat_stream stream, const char* format, std::va_list args) {
  char small[1024];
  std::va_list again;
  // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(again);
    return -1;
  }
  // n leaves out the closing NUL: 1023 characters still fit in small, while 1024 take the heap
  // buffer of 1025 bytes.
  if (static_cast<std::size_t>(n) < sizeof small) {
    plat_console_write(stream, small, static_cast<std::size_t>(n));
  } else {
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    plat_console_write(stream, big.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
  return n;
}

int plat_printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  int n = plat_vprintf(plat_stdout, format, args);
  va_end(args);
  return n;
}

int plat_eprintf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  int n = plat_vprintf(plat_stderr, format, args);
  va_end(args);
  return n;
}

void plat_console_write_utf16(plat_stream stream, const char16_t* text) {
  if (text == nullptr) return;
  int n = plat_utf16_to_multibyte(plat_cp_oem, text, -1, nullptr, 0);
  // The count includes the closing NUL, which the write below drops as n - 1, so 1 means there is
  // nothing to write.
  if (n <= 1) return;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  plat_utf16_to_multibyte(plat_cp_oem, text, -1, bytes.data(), n);
  plat_console_write(stream, bytes.data(), static_cast<std::size_t>(n - 1));
}
