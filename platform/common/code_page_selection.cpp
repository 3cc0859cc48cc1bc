/*
 * Holds the selected pair in two process-wide variables, both 0 until plat_select_code_pages
 * overwrites them together.
 */
#include "code_page_selection.h"

#include "../plat_text.h"

namespace {
unsigned selected_ansi = 0;
unsigned selected_oem = 0;
}  // namespace

unsigned plat_code_page_selection::ansi() { return selected_ansi; }
unsigned plat_code_page_selection::oem() { return selected_oem; }

void plat_select_code_pages(unsigned ansi, unsigned oem) {
  selected_ansi = ansi;
  selected_oem = oem;
}
