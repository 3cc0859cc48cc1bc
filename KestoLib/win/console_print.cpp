/*
 * Prints values, names and tables for diagnosis through plat_printf. The longer printers put their
 * output together from several calls and reuse the small ones for single values. Titles, labels
 * and names pass through text_or_null before they reach a %s, and a source path is first cut to
 * its last component in a static buffer, which the next call of the same printer overwrites.
 */
#include "KestoLib/win/console_print.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "platform/plat_console.h"

namespace {

constexpr std::size_t path_buffer_size = 512;

// The printed path components, one buffer per printer.
char named_values_path[path_buffer_size];
char int_table_path[path_buffer_size];

// Copies the path's last component (from its last backslash on) into
// `r_buffer`, cut to 511 bytes so that it always fits with its terminator.
const char* path_last_component(const char* path, char (&r_buffer)[path_buffer_size]) {
  // "src\win\a.cpp" gives "\a.cpp"; "a.cpp" has no backslash and is kept whole.
  const char* cut = std::strrchr(path, '\\');
  const char* component = cut != nullptr ? cut : path;
  std::size_t count = std::strlen(component);
  if (count > path_buffer_size - 1) count = path_buffer_size - 1;
  std::memcpy(r_buffer, component, count);
  r_buffer[count] = '\0';
  return r_buffer;
}

}  // namespace

void print_int(int value) { plat_printf("%d", value); }

void print_byte(std::uint8_t value) { plat_printf("%d", static_cast<int>(value)); }

void print_id_name_text(const char* id_name) {
  // A NULL name is not converted; ansi stays null and text_or_null supplies the printed text.
  const char* ansi = id_name != nullptr ? utf8_to_ansi(id_name) : nullptr;
  plat_printf(" %s", text_or_null(ansi));
}

void print_named_values_text(const char* title, const char* first_label, const std::uint8_t* value,
                             const char* second_label, const char* id_name, int line,
                             const char* source_file) {
  // The caller must supply the byte: it is dereferenced below, and assert checks nothing under
  // NDEBUG.
  assert(value != nullptr && "print_named_values_text needs the byte to print");
  plat_printf("%s 〔", text_or_null(title));
  plat_printf("%s =", text_or_null(first_label));
  print_byte(*value);
  plat_printf("〕 〔%s =", text_or_null(second_label));
  print_id_name_text(id_name);
  plat_printf("〕 ----------------行:%d", line);
  if (source_file != nullptr) {
    plat_printf("-------文件:%s", path_last_component(source_file, named_values_path));
  }
  plat_printf("\n");
}

void print_int_table(const char* title, const std::vector<std::vector<int>>* table,
                     const int* row_limit, const int* line, const char* source_file) {
  assert(table != nullptr && row_limit != nullptr && line != nullptr &&
         "print_int_table needs the table, the row limit and the line");
  // Signed, to match the %zd in the header formats.
  const auto rows = static_cast<std::ptrdiff_t>(table->size());
  if (source_file != nullptr) {
    plat_printf("----Vvector T:%s -------{ %zd }-----------------行:%d -------文件:%s\n",
                text_or_null(title), rows, *line, path_last_component(source_file, int_table_path));
  } else {
    plat_printf("----Vvector T:%s -------{ %zd }-----------------行:%d\n", text_or_null(title), rows,
                *line);
  }

  for (std::size_t i = 0; i < table->size(); ++i) {
    const int row = static_cast<int>(i);
    // A limit L prints rows 0 to L.
    if (*row_limit > 0 && *row_limit < row) {
      // With a limit of 2 and five rows, rows 0 to 2 are printed and row 3 returns here, so the
      // closing newline below is not printed.
      plat_printf(" \n\n");
      return;
    }
    const std::vector<int>& values = (*table)[i];
    for (int v : values) {
      plat_printf(" · ");
      print_int(v);
    }
    if (values.empty()) plat_printf("  i=[]");
    plat_printf("\n  ----------(%d)----\n", row);
  }
  // An empty table skips the loop, so this mark follows the header directly.
  if (table->empty()) plat_printf(" =[]");
  plat_printf("\n");
}
