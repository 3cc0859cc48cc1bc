// The debug log on Windows: a fixed file at the root of drive B:.
#include <string>

#include "../plat_files.h"

namespace {

std::string& debug_log_override() {
  static std::string path;
  return path;
}

}  // namespace

const char* plat_debug_log_path() {
  const std::string& over = debug_log_override();
  return over.empty() ? "B:\\debug_CLIB.txt" : over.c_str();
}

void plat_debug_log_set_path(const char* path) { debug_log_override() = path != nullptr ? path : ""; }
