// Console printers over host data-blocks: the name-based printers of the
// core library applied to an ID's whole name (two-letter code included).
//
// Reads: ID.name.
#pragma once

#include <cstdint>

struct ID;

// Prints " %s" with the ANSI form of the whole name of id; " (null)" when
// there is no ID.
void print_id_name(const ID* id);

// Prints "title 〔first_label =value〕 〔second_label = name〕 ---...行:line"
// and the last component of source_file, as the core printer does, with the
// name of *id (none when id or *id is NULL).
void print_named_values(const char* title, const char* first_label, const std::uint8_t* value,
                        const char* second_label, ID* const* id, int line,
                        const char* source_file);
