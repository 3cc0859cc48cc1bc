// Shell open and delete on Windows: ShellExecuteA and SHFileOperationA.
// While the desktop calls only record, a shell open starts nothing; a
// delete shows nothing (no progress, no confirmation, no error dialog) and
// always acts.
#include <windows.h>
#include <shellapi.h>

#include <cctype>
#include <cstring>
#include <string>

#include "../common/desktop_records.h"
#include "../plat_shell.h"

static_assert(plat_se_err_fnf == SE_ERR_FNF && plat_se_err_accessdenied == SE_ERR_ACCESSDENIED &&
              plat_se_err_oom == SE_ERR_OOM && plat_se_err_noassoc == SE_ERR_NOASSOC &&
              plat_hinstance_error == HINSTANCE_ERROR);
static_assert(plat_fof_silent == FOF_SILENT && plat_fof_noconfirmation == FOF_NOCONFIRMATION &&
              plat_fof_allowundo == FOF_ALLOWUNDO && plat_fof_noerrorui == FOF_NOERRORUI);
static_assert(plat_error_file_not_found == ERROR_FILE_NOT_FOUND &&
              plat_error_access_denied == ERROR_ACCESS_DENIED &&
              plat_error_invalid_name == ERROR_INVALID_NAME &&
              plat_error_filename_exced_range == ERROR_FILENAME_EXCED_RANGE);

std::intptr_t plat_shell_open(const char* verb, const char* target, int show) {
  plat_desktop_records::add_shell_open(verb, target, show);
  if (plat_desktop_records::record_only()) return plat_desktop_records::recorded_shell_result();
  HINSTANCE result = ShellExecuteA(nullptr, verb, target, nullptr, nullptr, show);
  return reinterpret_cast<std::intptr_t>(result);
}

int plat_shell_delete(const char* list, unsigned flags) {
  SHFILEOPSTRUCTA operation;
  std::memset(&operation, 0, sizeof operation);
  operation.hwnd = nullptr;
  operation.wFunc = FO_DELETE;
  operation.pFrom = list;
  operation.pTo = nullptr;
  operation.fFlags = static_cast<FILEOP_FLAGS>(flags);
  operation.fAnyOperationsAborted = FALSE;
  operation.hNameMappings = nullptr;
  operation.lpszProgressTitle = nullptr;
  return SHFileOperationA(&operation);
}

namespace {

bool is_slash(char c) { return c == '\\' || c == '/'; }

bool only_slashes(const char* p) {
  for (; *p != '\0'; ++p) {
    if (!is_slash(*p)) return false;
  }
  return true;
}

// The count of path components after p, slashes of any number between.
int component_count(const char* p) {
  int count = 0;
  while (*p != '\0') {
    while (is_slash(*p)) ++p;
    if (*p == '\0') break;
    ++count;
    while (*p != '\0' && !is_slash(*p)) ++p;
  }
  return count;
}

// "\\?\" or "\\.\" at the start of p: the long and the device forms.
bool has_long_prefix(const char* p) {
  return is_slash(p[0]) && is_slash(p[1]) && (p[2] == '?' || p[2] == '.') && is_slash(p[3]);
}

}  // namespace

bool plat_path_is_root(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const char* p = path;
  // "\\?\C:\..." and "\\?\UNC\server\share": the same roots, written longer.
  if (has_long_prefix(p)) {
    p += 4;
    if (_strnicmp(p, "UNC", 3) == 0 && (p[3] == '\0' || is_slash(p[3]))) {
      return component_count(p + 3) <= 2;
    }
  } else if (is_slash(p[0]) && is_slash(p[1])) {
    return component_count(p) <= 2;  // "\\server\share"
  }
  if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') return only_slashes(p + 2);
  return only_slashes(p);
}

bool plat_path_is_rewritten(const char* path) {
  if (path == nullptr) return false;
  const char* p = has_long_prefix(path) ? path + 4 : path;
  bool last_trimmed = false;
  while (*p != '\0') {
    if (is_slash(*p) || *p == ':') {
      ++p;
      continue;
    }
    bool dots_and_spaces = true;
    for (; *p != '\0' && !is_slash(*p) && *p != ':'; ++p) {
      if (*p != '.' && *p != ' ') dots_and_spaces = false;
    }
    if (dots_and_spaces) return true;
    last_trimmed = p[-1] == '.' || p[-1] == ' ';
  }
  return last_trimmed;
}

std::string plat_trash_directory_for(const char*) { return ""; }
