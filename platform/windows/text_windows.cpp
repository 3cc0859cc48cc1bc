// Code-page conversion on Windows: the system's own conversion calls.
// Decoding is strict (MB_ERR_INVALID_CHARS); encoding uses the code page's
// default character for what it lacks.
#include <windows.h>

#include "../plat_text.h"

namespace {

unsigned selected_ansi = 0;
unsigned selected_oem = 0;

UINT resolve(unsigned code_page) {
  if (code_page == plat_cp_ansi) return selected_ansi != 0 ? selected_ansi : CP_ACP;
  if (code_page == plat_cp_oem) return selected_oem != 0 ? selected_oem : CP_OEMCP;
  return code_page;
}

}  // namespace

unsigned plat_ansi_code_page() { return selected_ansi != 0 ? selected_ansi : GetACP(); }
unsigned plat_oem_code_page() { return selected_oem != 0 ? selected_oem : GetOEMCP(); }

void plat_select_code_pages(unsigned ansi, unsigned oem) {
  selected_ansi = ansi;
  selected_oem = oem;
}

int plat_multibyte_to_utf16(unsigned code_page, const char* src, int src_len, char16_t* dst,
                            int dst_capacity) {
  if (src == nullptr || src_len == 0) return 0;
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units");
  return MultiByteToWideChar(resolve(code_page), MB_ERR_INVALID_CHARS, src, src_len,
                             reinterpret_cast<LPWSTR>(dst), dst != nullptr ? dst_capacity : 0);
}

int plat_utf16_to_multibyte(unsigned code_page, const char16_t* src, int src_len, char* dst,
                            int dst_capacity) {
  if (src == nullptr || src_len == 0) return 0;
  return WideCharToMultiByte(resolve(code_page), 0, reinterpret_cast<LPCWSTR>(src), src_len, dst,
                             dst != nullptr ? dst_capacity : 0, nullptr, nullptr);
}
