// Selects the ANSI and OEM code pages for one test, as a Chinese Windows
// system has them, and restores the system's own afterwards.
#pragma once

#include <cstddef>
#include <string>

#include "platform/plat_text.h"

namespace test_win {

class CodePageScope {
 public:
  CodePageScope(unsigned ansi, unsigned oem) { plat_select_code_pages(ansi, oem); }
  ~CodePageScope() { plat_select_code_pages(0, 0); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;
};

// "中" repeated: three bytes each in UTF-8, two in code page 936.
inline std::string chinese_utf8(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += "\xe4\xb8\xad";
  return s;
}
inline std::string chinese_gbk(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += "\xd6\xd0";
  return s;
}

}  // namespace test_win
