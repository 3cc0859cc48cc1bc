// What the tests of the desktop calls share: the platform they run on, their
// scratch folders, and a scope in which the desktop calls only record.
#pragma once

#include <filesystem>
#include <string>

#include "platform/plat_desktop.h"
#include "platform/plat_file_dialog.h"
#include "platform/plat_shell.h"
#include "tests/support/child_process.h"

namespace test_desktop {

// The Windows build (run under Wine), where the real calls are Windows'.
inline constexpr bool on_windows = TARNIX_TEST_WINDOWS;

inline std::filesystem::path scratch_root() { return TARNIX_TEST_SCRATCH; }

// A path as the Linux side names it: under Wine drive Z: is the Linux root.
inline std::string unix_path(const std::filesystem::path& path) {
  std::string s = path.generic_string();
  if (s.size() >= 2 && (s[0] == 'Z' || s[0] == 'z') && s[1] == ':') s.erase(0, 2);
  return s;
}

// A path as the module is given it: the platform's own separators.
inline std::string native_path(std::filesystem::path path) {
  return path.make_preferred().string();
}

// The desktop calls record and answer as set here, for one test; nothing is
// started or shown. Every record and the answers are cleared on both ends.
class RecordOnlyScope {
 public:
  RecordOnlyScope() { reset(true); }
  ~RecordOnlyScope() { reset(false); }
  RecordOnlyScope(const RecordOnlyScope&) = delete;
  RecordOnlyScope& operator=(const RecordOnlyScope&) = delete;

 private:
  static void reset(bool record_only) {
    plat_desktop_record_only(record_only);
    plat_desktop_records_clear();
    plat_dialog_set_answer_hook(nullptr, nullptr);
    plat_shell_open_set_recorded_result(plat_shell_open_success);
  }
};

}  // namespace test_desktop
