// Small console printers for diagnostic dumps, on standard output.
//
// Each printer that shows a source file shows the last component of its
// path (from the last backslash on, backslash included; the whole path when
// it has none), kept in a 512-byte module buffer of its own: a component of
// 512 bytes or more is cut to 511 bytes. No printer is re-entrant.
#pragma once

#include <cstdint>
#include <vector>

// Prints "%d".
void print_int(int value);

// Prints "%d" (0 to 255).
void print_byte(std::uint8_t value);

// Prints " %s" with the ANSI form of a whole ID name (two-letter code
// included), through `utf8_to_ansi`.
// Inputs:
//   id_name  NUL-terminated UTF-8, or NULL
// A NULL name, or one that converts to nothing (empty, not UTF-8, too long),
// prints " (null)".
void print_id_name_text(const char* id_name);

// Prints one line "title 〔first = value〕 〔second = name〕 ---...行:line",
// then "-------文件:" and the path's last component when a file is given.
// Inputs:
//   value        one byte, not NULL
//   id_name      a whole ID name in UTF-8, or NULL
//   source_file  ANSI path, or NULL
void print_named_values_text(const char* title, const char* first_label, const std::uint8_t* value,
                             const char* second_label, const char* id_name, int line,
                             const char* source_file);

// Prints a table of int rows under a header with its row count.
// Inputs:
//   table        #R rows of ints, not NULL
//   row_limit    L > 0 prints rows 0 to L only, then " \n\n"; 0 or less: all
//   line         the caller's source line, not NULL
//   source_file  ANSI path, or NULL
void print_int_table(const char* title, const std::vector<std::vector<int>>* table,
                     const int* row_limit, const int* line, const char* source_file);
