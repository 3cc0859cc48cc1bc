// Code-page conversion between multi-byte text and UTF-16.
//
// The two routines follow the Windows conversion calls: a source length of
// -1 means a NUL-terminated source whose terminator is converted and counted
// too; a destination of NULL or a capacity of 0 only counts; the result is
// the number of units (bytes or UTF-16 units) written or needed, 0 on
// failure (text that cannot be decoded, or a destination that is too small).
//
// UTF-16 text is `char16_t` on every platform, so that it is counted in
// UTF-16 units everywhere (Linux's wchar_t is 32-bit).
//
// Decoding is strict: a source that is not valid in its code page gives 0.
// Encoding substitutes '?' for a character the code page lacks.
#pragma once

#include <cstddef>

// Code-page identifiers, with the Windows values.
enum : unsigned {
  plat_cp_ansi = 0,      // the system's ANSI code page
  plat_cp_oem = 1,       // the system's OEM (console) code page
  plat_cp_gbk = 936,     // simplified Chinese, the module's own literal set
  plat_cp_utf8 = 65001,
};

int plat_multibyte_to_utf16(unsigned code_page, const char* src, int src_len,
                            char16_t* dst, int dst_capacity);
int plat_utf16_to_multibyte(unsigned code_page, const char16_t* src, int src_len,
                            char* dst, int dst_capacity);

// The code pages that plat_cp_ansi and plat_cp_oem stand for. On Linux both
// are UTF-8 (what a Linux system uses); on Windows they are the system's own.
unsigned plat_ansi_code_page();
unsigned plat_oem_code_page();

// Test support: make plat_cp_ansi and plat_cp_oem stand for the given code
// pages (for example 936, so that byte limits of Chinese text can be tested
// as a Chinese Windows system counts them). 0 restores the system's own.
void plat_select_code_pages(unsigned ansi, unsigned oem);
