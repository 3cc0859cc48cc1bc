// The code pages a test selected for ANSI and OEM text (0: none selected),
// shared by both sides of the layer.
#pragma once

namespace plat_code_page_selection {
unsigned ansi();
unsigned oem();
}  // namespace plat_code_page_selection
