/*
 * Runs the two system dialogs and hands back the chosen path. Each dialog works on a zeroed local
 * buffer, and copy_output_path moves the text from there to the caller's buffer once the dialog
 * has closed. A cancelled choice leaves an empty string in r_output.
 */
#include "KestoLib/win/desktop_dialog.h"

#include <cstring>

#include "KestoLib/win/safe_text.h"

namespace {

// The most of a path an output buffer takes, before its terminator.
constexpr std::size_t output_path_max = plat_max_path - 1;

// Copies at most 259 bytes of path and a terminator; the length copied.
std::size_t copy_output_path(const char* path, char* r_output) {
  std::size_t length = bounded_length(path, output_path_max);
  std::memcpy(r_output, path, length);
  r_output[length] = '\0';
  return length;
}

}  // namespace

const char* file_filter_list(const char* filter, char r_list[filter_list_size]) {
  if (filter == nullptr) return nullptr;
  std::size_t length = bounded_length(filter, filter_copy_size - 1);
  if (length == 0) return nullptr;
  std::memcpy(r_list, filter, length);
  r_list[length] = '\0';
  // Copies the text with its NUL behind itself: "*.c" fills bytes 0 to 3, the copy 4 to 7, and the
  // closing NUL goes to 8. At 31 bytes it goes to 64, the last of 65.
  std::memcpy(r_list + length + 1, r_list, length + 1);
  r_list[2 * length + 2] = '\0';
  return r_list;
}

char* dialog_choose_file(const char* filter, char* r_output) {
  char file[plat_max_path] = {};
  char list[filter_list_size];
  plat_open_file_request request;
  request.filter = file_filter_list(filter, list);
  request.filter_index = 0;
  request.file = file;
  request.file_capacity = plat_max_path;
  request.initial_dir = "D:\\Program Files";
  request.flags = plat_ofn_pathmustexist | plat_ofn_filemustexist;
  bool chosen = plat_open_file_dialog(request);
  if (chosen && copy_output_path(file, r_output) > 0) return r_output;
  r_output[0] = '\0';
  return nullptr;
}

int dialog_choose_folder(char* r_output) {
  char path[plat_max_path] = {};
  char start_folder[] = "E:\\";
  plat_browse_request request;
  request.owner = plat_foreground_window();
  request.title = "选择目录";
  request.flags = plat_bif_returnonlyfsdirs | plat_bif_editbox | plat_bif_newdialogstyle |
                  plat_bif_uahint;
  request.callback = folder_browse_callback;
  request.data = reinterpret_cast<std::intptr_t>(start_folder);
  plat_item_list* item = plat_browse_for_folder(request);
  // Emptied first, so that both early returns below leave an empty path.
  r_output[0] = '\0';
  if (item == nullptr) return 0;
  bool found = plat_item_list_path(item, path);
  // Freed before found is tested, so the list is released on either outcome.
  plat_task_mem_free(item);
  if (!found) return 0;
  return static_cast<int>(copy_output_path(path, r_output));
}

int folder_browse_callback(plat_hwnd dialog, unsigned message, std::intptr_t, std::intptr_t data) {
  // data is the start folder text set in the request; the selection has to wait until the dialog
  // is initialised.
  if (message == plat_bffm_initialized) {
    plat_send_message(dialog, plat_bffm_setselectiona, 1, data);
  }
  return 0;
}
