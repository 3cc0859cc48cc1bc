/*
 * Takes the name out of a data-block, or NULL when there is none, and leaves all formatting to the
 * core library's text printers.
 */
#include "BlenderLib/print/print_id.h"

#include "BlenderLib/blender/dna/dna_id.h"
#include "KestoLib/win/console_print.h"

void print_id_name(const ID* id) { print_id_name_text(id != nullptr ? id->name : nullptr); }

void print_named_values(const char* title, const char* first_label, const std::uint8_t* value,
                        const char* second_label, ID* const* id, int line,
                        const char* source_file) {
  // Both the address and the pointer stored there are tested before name is read.
  const ID* named = id != nullptr ? *id : nullptr;
  print_named_values_text(title, first_label, value, second_label,
                          named != nullptr ? named->name : nullptr, line, source_file);
}
