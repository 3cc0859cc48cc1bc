// Text conversion for message boxes and the console.
//
// The module's own literals are in the ANSI code page, names read from the
// host and routine names handed to reports are UTF-8, some property keys are
// UTF-16. Message boxes take ANSI text; console text built through strings
// takes the OEM code page.
//
// Both conversions to ANSI write into the one module buffer `ansi_buffer`
// and return its address: a result stays valid only until the next
// conversion. Every conversion from UTF-8 decodes into `wide_buffer` first.
// Nothing here is re-entrant (all calls come from the host's script thread).
#pragma once

#include <string>

// Size of each conversion buffer, in its units (bytes or UTF-16 units).
inline constexpr int text_buffer_size = 512;

// Always the same 512-byte buffer, zero at load.
extern char* const ansi_buffer;
// Always the same buffer of 512 UTF-16 units, zero at load.
extern char16_t* const wide_buffer;

// UTF-8 text into the ANSI code page.
// Inputs:
//   text  NUL-terminated UTF-8, or NULL
// Result: `ansi_buffer`, or NULL for NULL, an empty text (empty converts to
// NULL, not to ""), a text that is not valid UTF-8, or a text of 512 or more
// UTF-16 units with its terminator (refused with a box "!!!★ unicodeLen>511").
char* utf8_to_ansi(const char* text);

// UTF-16 text into the ANSI code page.
// Inputs:
//   text  NUL-terminated UTF-16, or NULL
// Result: `ansi_buffer`, or NULL for NULL, an empty text, or an ANSI form of
// 512 or more bytes (refused with a box "!!!★ s巜wcharU 511 ＜ len", leaving
// `ansi_buffer` as it was). Characters the code page lacks become '?'.
char* wide_to_ansi(const char16_t* text);

// UTF-8 text into the OEM code page.
// Inputs:
//   text  NUL-terminated UTF-8, or NULL
// Result: the OEM form; empty for NULL, for a text that is not valid UTF-8
// and for a text that does not fit `wide_buffer` (512 or more UTF-16 units
// with its terminator, refused with the box "!!!★ unicodeLen>511").
std::string utf8_to_oem_string(const char* text);
