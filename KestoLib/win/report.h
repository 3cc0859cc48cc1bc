// The assertion report: the module's one way of telling the user that one
// of its own checks failed. Nothing here stops execution: every report
// returns and its caller goes on.
#pragma once

#include "platform/plat_console.h"

// printf-style formatting into a 512-byte buffer.
// Inputs:
//   r_buffer  512 bytes, receives the text, cut at 511 bytes and terminated
// Result: the length of the whole formatted text, so a result above 511
// says that the buffer holds a cut text; -1 on a format error (the buffer
// then holds an empty text).
int format_to_buffer512(char r_buffer[512], const char* format, ...)
    PLAT_PRINTF_FORMAT(2, 3);

// Shows a report of a failed check in a box captioned "assertion failure"
// and returns when the user closes it.
// Inputs:
//   message    a short text ("__" when there is nothing to add), ANSI
//   name       usually "◆", ANSI
//   condition  the failed test in words, ANSI
//   line       the caller's source line
//   routine    the caller's routine name, UTF-8; it is converted through
//              `ansi_buffer`, which overwrites the last conversion's result
//   file       the caller's source path, ANSI
//   value      a value to show after the report, or NULL
// NULL texts show as empty; a routine name that cannot be converted shows
// as "?". A report longer than 512 bytes goes to the console instead of the
// box.
void report_assert_failure(const char* message, const char* name, const char* condition, int line,
                           const char* routine, const char* file, const float* value);

// The same report without a value, shown only whole: a report the 512-byte
// buffer cannot hold with its terminator (512 bytes or more) goes to the
// console line instead of the box.
void report_whole_text(const char* message, const char* name, const char* condition, int line, const char* routine,
                       const char* file);
