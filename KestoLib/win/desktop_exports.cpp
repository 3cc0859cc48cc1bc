// The desktop exports. Each stands alone: it keeps nothing between calls and
// touches no module global and no host record.
#include "KestoLib/win/desktop_exports.h"

#include "KestoLib/win/desktop_dialog.h"
#include "KestoLib/win/desktop_shell.h"
#include "KestoLib/win/desktop_window.h"
#include "KestoLib/win/pixel_read.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"
#include "platform/plat_shell.h"

// Opens a web address or a document; a failure is reported on the console.
TARNIX_EXPORT void 打开1网页(const char* target) { shell_open_target(target); }

// Opens a folder in the file browser; the shell's result, unchanged.
TARNIX_EXPORT plat_hinstance 开1夹(const char* path) {
  plat_printf(" s文件夹路径__= %s \n", text_or_empty(path));
  std::intptr_t result = plat_shell_open("open", path, plat_sw_show);
  return reinterpret_cast<plat_hinstance>(result);
}

// Deletes a file or folder: to the recycle bin when permanent is 0, else for
// good. 0 when done.
TARNIX_EXPORT int 删到回收(const char* path, int permanent) {
  plat_printf("pszPath= %s\n", text_or_empty(path));
  return shell_delete_path(path, permanent != 0);
}

TARNIX_EXPORT int 创建窗口(plat_wndproc procedure, plat_hinstance* instance, plat_hwnd* window,
                       const char* title, const int* position, int width, int height) {
  return window_create_plain(procedure, instance, window, title, position, width, height);
}

TARNIX_EXPORT std::uint16_t 注册窗口(plat_wndproc procedure, plat_hinstance instance,
                                 const char* class_name) {
  return window_register_plain_class(procedure, instance, class_name, plat_black_brush);
}

TARNIX_EXPORT std::uint16_t 注册窗口ex(plat_wndproc procedure, plat_hinstance instance,
                                   const char* class_name, std::uint16_t icon_id,
                                   std::uint16_t menu_id, std::uint16_t small_icon_id) {
  return window_register_class_ex(procedure, instance, class_name, icon_id, menu_id,
                                  small_icon_id);
}

TARNIX_EXPORT char* 选件(const char* filter, char* output) {
  return dialog_choose_file(filter, output);
}

TARNIX_EXPORT int 选夹(char* output) { return dialog_choose_folder(output); }

// position: column offset (in values), row.
TARNIX_EXPORT void 图点值(const std::uint32_t* pixels, const int* width, const int* position,
                       std::uint32_t* output) {
  pixel_read_values(pixels, *width, position[0], position[1], output);
}

TARNIX_EXPORT float f图点灰(const float* channels, bool invert) {
  return pixel_grey(channels, invert);
}
