// Code-page conversion on Windows: the system's own conversion calls.
// Decoding is strict (MB_ERR_INVALID_CHARS); encoding uses the code page's
// default character for what it lacks.
#include <windows.h>

#include "../common/code_page_selection.h"
#include "../plat_text.h"

namespace {

// A selected page of 0 means none was selected, so the system's page applies. With 936 selected,
// plat_cp_ansi resolves to 936; plat_cp_utf8 passes through as 65001 either way.
UINT resolve(unsigned code_page) {
  namespace selection = plat_code_page_selection;
  if (code_page == plat_cp_ansi) return selection::ansi() != 0 ? selection::ansi() : CP_ACP;
  if (code_page == plat_cp_oem) return selection::oem() != 0 ? selection::oem() : CP_OEMCP;
  return code_page;
}

}  // namespace

// Gives the actual page number, where resolve may give the CP_ACP placeholder.
unsigned plat_ansi_code_page() {
  return plat_code_page_selection::ansi() != 0 ? plat_code_page_selection::ansi() : GetACP();
}
unsigned plat_oem_code_page() {
  return plat_code_page_selection::oem() != 0 ? plat_code_page_selection::oem() : GetOEMCP();
}

int plat_multibyte_to_utf16(unsigned code_page, const char* src, int src_len, char16_t* dst,
                            int dst_capacity) {
  if (src == nullptr || src_len == 0) return 0;
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units");
  // A null dst forces the capacity to 0, which makes the call count only, whatever the caller
  // passed. "A" with src_len -1 gives 2, the terminator included.
  return MultiByteToWideChar(resolve(code_page), MB_ERR_INVALID_CHARS, src, src_len,
                             reinterpret_cast<LPWSTR>(dst), dst != nullptr ? dst_capacity : 0);
}

int plat_utf16_to_multibyte(unsigned code_page, const char16_t* src, int src_len, char* dst,
                            int dst_capacity) {
  if (src == nullptr || src_len == 0) return 0;
  // The last two arguments must stay null: Windows rejects a default character or a used-default
  // flag for UTF-8.
  return WideCharToMultiByte(resolve(code_page), 0, reinterpret_cast<LPCWSTR>(src), src_len, dst,
                             dst != nullptr ? dst_capacity : 0, nullptr, nullptr);
}
