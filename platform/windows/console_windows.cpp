// Console output on Windows: straight to the process's standard handles.
// The host's C runtime is not ours, so nothing goes through a C-runtime
// buffer that the host would never flush.
#include <windows.h>

#include "../common/console_capture.h"
#include "../plat_console.h"

void plat_console_write(plat_stream stream, const char* bytes, std::size_t count) {
  if (count == 0) return;
  if (plat_console_capture::take(stream, bytes, count)) return;
  HANDLE handle = GetStdHandle(stream == plat_stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;  // no console
  while (count > 0) {
    DWORD chunk = count > 0x10000 ? 0x10000 : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, chunk, &written, nullptr) || written == 0) return;
    bytes += written;
    count -= written;
  }
}
