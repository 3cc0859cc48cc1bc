// The debug log on Linux: the Windows file name, in the temporary directory.
#include <cstdlib>
#include <string>

#include "../plat_files.h"

namespace {

std::string& debug_log_override() {
  static std::string path;
  return path;
}

const std::string& debug_log_default() {
  // TMPDIR is read once, on the first call that finds no override; later changes to it have no
  // effect.
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    std::string base = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
    if (base.back() != '/') base += '/';
    return base + "debug_CLIB.txt";
  }();
  return path;
}

}  // namespace

// The pointer leads into a static string; setting another path may invalidate it.
const char* plat_debug_log_path() {
  const std::string& over = debug_log_override();
  return over.empty() ? debug_log_default().c_str() : over.c_str();
}

// NULL or an empty path brings back the default.
void plat_debug_log_set_path(const char* path) { debug_log_override() = path != nullptr ? path : ""; }
