// Windows and window classes on Linux: the module has no window system of
// its own, so classes and windows are stand-ins (common/window_standin),
// and the handles of the executable, cursors, icons and brushes are
// stand-ins that tell what was asked for.
#include <cstdint>

#include "../common/desktop_records.h"
#include "../common/window_standin.h"
#include "../plat_window.h"

namespace {

// The executable's handle where Windows usually maps an executable.
constexpr std::uintptr_t executable_handle = 0x400000;
constexpr std::uintptr_t cursor_base = 0x30000;
constexpr std::uintptr_t icon_base = 0x20000;
constexpr std::uintptr_t brush_base = 0x40000;

void* standin(std::uintptr_t base, std::uintptr_t id) { return reinterpret_cast<void*>(base + id); }

}  // namespace

plat_hinstance plat_process_module_handle() { return standin(executable_handle, 0); }

plat_hcursor plat_load_system_cursor(unsigned id) { return standin(cursor_base, id & 0xFFFF); }

plat_hicon plat_load_icon(plat_hinstance, std::uint16_t id) {
  return id == 0 ? nullptr : standin(icon_base, id);
}

plat_hbrush plat_stock_brush(int id) {
  return id < 0 ? nullptr : standin(brush_base, static_cast<std::uintptr_t>(id) & 0xFFFF);
}

std::uint16_t plat_register_class(const plat_window_class& window_class) {
  return plat_window_standin::register_class(window_class, false);
}

std::uint16_t plat_register_class_ex(const plat_window_class& window_class) {
  return plat_window_standin::register_class(window_class, true);
}

plat_hwnd plat_create_window(unsigned ex_style, const char* class_name, const char* title,
                             unsigned style, int x, int y, int width, int height, plat_hwnd parent,
                             void* menu, plat_hinstance instance, void* param) {
  return plat_window_standin::create_window(ex_style, class_name, title, style, x, y, width,
                                            height, parent, menu, instance, param);
}

int plat_show_window(plat_hwnd window, int command) {
  return plat_window_standin::show_window(window, command);
}

int plat_update_window(plat_hwnd window) { return plat_window_standin::update_window(window); }

plat_hwnd plat_foreground_window() { return nullptr; }

std::intptr_t plat_send_message(plat_hwnd window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) {
  plat_desktop_records::add_message(window, message, wparam, lparam);
  return 0;
}
