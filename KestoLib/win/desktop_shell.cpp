#include "KestoLib/win/desktop_shell.h"

#include <cstring>

#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"
#include "platform/plat_shell.h"

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The last component of path, trailing separators dropped ("a/b/" gives
// "b"; "C:.." gives "..").
std::size_t last_component(const char* path, std::size_t length, std::size_t* r_start) {
  std::size_t end = length;
  while (end > 0 && is_separator(path[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !is_separator(path[start - 1]) && path[start - 1] != ':') --start;
  *r_start = start;
  return end - start;
}

}  // namespace

void shell_open_target(const char* target) {
  std::intptr_t result = plat_shell_open("open", target, plat_sw_shownormal);
  // The result is a handle in form: compared as an unsigned number.
  if (static_cast<std::uintptr_t>(result) > std::uintptr_t{plat_hinstance_error}) return;
  // On the console, not in a box: a failed open must never stop the host.
  plat_eprintf("★!!!出错:hRslt > (HINSTANCE)HINSTANCE_ERROR · hRslt= %lld · %s\n",
               static_cast<long long>(result), text_or_empty(target));
}

int shell_delete_refusal(const char* path) {
  if (path == nullptr) return plat_error_invalid_name;
  std::size_t length = std::strlen(path);
  if (length >= delete_list_size - 1) return plat_error_filename_exced_range;
  if (length == 0 || std::strpbrk(path, "*?") != nullptr) return plat_error_invalid_name;
  if (plat_path_is_root(path)) return plat_error_access_denied;
  std::size_t start = 0;
  std::size_t count = last_component(path, length, &start);
  bool dots = (count == 1 && path[start] == '.') ||
              (count == 2 && path[start] == '.' && path[start + 1] == '.');
  return dots || plat_path_is_rewritten(path) ? plat_error_invalid_name : 0;
}

int shell_delete_path(const char* path, bool permanent) {
  int refusal = shell_delete_refusal(path);
  if (refusal != 0) return refusal;
  char list[delete_list_size];
  std::size_t length = std::strlen(path);
  std::memcpy(list, path, length + 1);
  list[length + 1] = '\0';
  unsigned flags = plat_fof_silent | plat_fof_noconfirmation | plat_fof_noerrorui;
  if (!permanent) flags |= plat_fof_allowundo;
  return plat_shell_delete(list, flags);
}
