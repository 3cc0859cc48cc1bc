#include "KestoLib/win/report.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "platform/plat_console.h"
#include "platform/plat_dialog.h"

namespace {

constexpr std::size_t report_size = 512;

// The routine field: an empty or missing name stays empty; a name the
// conversion refuses (not UTF-8, too long) is shown as "?" so that the
// report still says a routine was named.
const char* routine_text(const char* routine) {
  if (routine == nullptr || routine[0] == '\0') return "";
  const char* ansi = utf8_to_ansi(routine);
  return ansi != nullptr ? ansi : "?";
}

}  // namespace

int format_to_buffer512(char r_buffer[512], const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  int n = std::vsnprintf(r_buffer, report_size, format, args);
  va_end(args);
  if (n < 0) {
    r_buffer[0] = '\0';
    return -1;
  }
  return n;
}

namespace {

// The report in the box, or on the console when it does not fit: when
// whole_only, already when the buffer could not hold it whole (512 bytes
// and more), else only past 512 bytes.
void show_report(const char* message, const char* name, const char* condition, int line, const char* routine,
                 const char* file, const float* value, bool whole_only) {
  const char* routine_ansi = routine_text(routine);

  char report[report_size];
  int whole = format_to_buffer512(
      report, "★!!!出错:%s\n  名 : %s · 条件 : %s  \n   在第: %d  行  \n  函数 : %s \n 文件 : %s",
      text_or_empty(message), text_or_empty(name), text_or_empty(condition), line, routine_ansi,
      text_or_empty(file));
  const int console_from = whole_only ? static_cast<int>(report_size) : static_cast<int>(report_size) + 1;
  if (whole >= console_from) {
    plat_printf("★★★strlen(buf)= %zd ,I= %d,buf= %s\n",
                static_cast<std::ptrdiff_t>(std::strlen(report)), whole, report);
    return;
  }

  if (value != nullptr) {
    char value_text[report_size];
    format_to_buffer512(value_text, ",Ψ数:%f \n", static_cast<double>(*value));
    // Append as far as the report's 511 bytes and terminator hold.
    std::size_t used = std::strlen(report);
    std::size_t room = report_size - 1 - used;
    std::size_t count = std::strlen(value_text);
    if (count > room) count = room;
    std::memcpy(report + used, value_text, count);
    report[used + count] = '\0';
  }

  plat_message_box(report, "assertion failure", plat_mb_ok);
}

}  // namespace

void report_assert_failure(const char* message, const char* name, const char* condition, int line,
                           const char* routine, const char* file, const float* value) {
  // A report of exactly 512 bytes is still shown in the box, cut by one.
  show_report(message, name, condition, line, routine, file, value, false);
}

void report_whole_text(const char* message, const char* name, const char* condition, int line, const char* routine,
                       const char* file) {
  show_report(message, name, condition, line, routine, file, nullptr, true);
}
