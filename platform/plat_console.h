// Console output on standard output and standard error.
//
// Bytes are written as given (the caller has already chosen the code page).
// Output is unbuffered at this level: the host shares the process's console
// with the module, so nothing may linger in a buffer of ours.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

enum plat_stream { plat_stdout = 1, plat_stderr = 2 };

// The formats are C99's on every platform (%zd, %lld, ...): the Windows
// build formats with the MinGW-w64 C99 printf, not the system's.
#if defined(_WIN32)
#define PLAT_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define PLAT_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

void plat_console_write(plat_stream stream, const char* bytes, std::size_t count);

// printf-style output; the result is the length of the formatted text, or -1
// on a format error (nothing is written then).
int plat_printf(const char* format, ...) PLAT_PRINTF_FORMAT(1, 2);
int plat_eprintf(const char* format, ...) PLAT_PRINTF_FORMAT(1, 2);
int plat_vprintf(plat_stream stream, const char* format, std::va_list args);

// UTF-16 text on the console (the wide console stream): converted to the
// console's code page and written.
void plat_console_write_utf16(plat_stream stream, const char16_t* text);

// Test support: while a capture is open, console output is collected here
// instead of reaching the process's streams.
void plat_console_capture_begin();
// Ends the capture and hands back what each stream received.
void plat_console_capture_end(std::string* r_stdout, std::string* r_stderr);
