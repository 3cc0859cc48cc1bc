// Console output on Linux: the process's standard streams, flushed at once.
#include <cstdio>
#include <string>

#include "../common/console_capture.h"
#include "../plat_console.h"

void plat_console_write(plat_stream stream, const char* bytes, std::size_t count) {
  if (count == 0) return;
  if (plat_console_capture::take(stream, bytes, count)) return;
  std::FILE* f = stream == plat_stderr ? stderr : stdout;
  std::fwrite(bytes, 1, count, f);
  std::fflush(f);
}
