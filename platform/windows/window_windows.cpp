// Windows and window classes on Windows: the real calls, or while the
// desktop calls only record, the stand-ins of common/window_standin for
// everything that would register, create or show.
#include <windows.h>

#include "../common/desktop_records.h"
#include "../common/window_standin.h"
#include "../plat_window.h"

// Styles, show commands and object ids are passed to Windows as plain numbers, so these equalities
// replace any translation.
static_assert(plat_sw_shownormal == SW_SHOWNORMAL && plat_sw_show == SW_SHOW);
static_assert(plat_cs_vredraw == CS_VREDRAW && plat_cs_hredraw == CS_HREDRAW);
static_assert(plat_ws_overlappedwindow == WS_OVERLAPPEDWINDOW);
static_assert(plat_gray_brush == GRAY_BRUSH && plat_black_brush == BLACK_BRUSH &&
              plat_color_window == COLOR_WINDOW);
// Callers put this constant in the size field, which becomes cbSize unchanged.
static_assert(plat_window_class_ex_size == sizeof(WNDCLASSEXA));

plat_hinstance plat_process_module_handle() { return GetModuleHandleA(nullptr); }

plat_hcursor plat_load_system_cursor(unsigned id) {
  return LoadCursorA(nullptr, MAKEINTRESOURCEA(id));
}

plat_hicon plat_load_icon(plat_hinstance instance, std::uint16_t id) {
  return LoadIconA(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(id));
}

plat_hbrush plat_stock_brush(int id) { return GetStockObject(id); }

namespace {

// The fields WNDCLASSA and WNDCLASSEXA share.
template <typename Record>
void fill_class(Record& record, const plat_window_class& c) {
  // Covers only what both records have; the extended form's cbSize and hIconSm are set by
  // plat_register_class_ex.
  record.style = c.style;
  record.lpfnWndProc = reinterpret_cast<WNDPROC>(c.procedure);
  record.cbClsExtra = c.class_extra;
  record.cbWndExtra = c.window_extra;
  record.hInstance = static_cast<HINSTANCE>(c.instance);
  record.hIcon = static_cast<HICON>(c.icon);
  record.hCursor = static_cast<HCURSOR>(c.cursor);
  record.hbrBackground = static_cast<HBRUSH>(c.background);
  // May be a resource id in pointer form, for example 101 as address 101, so it is only handed on
  // and must not be read as text here.
  record.lpszMenuName = c.menu_name;
  record.lpszClassName = c.class_name;
}

}  // namespace

std::uint16_t plat_register_class(const plat_window_class& c) {
  if (plat_desktop_records::record_only()) return plat_window_standin::register_class(c, false);
  WNDCLASSA record{};
  fill_class(record, c);
  ATOM atom = RegisterClassA(&record);
  // Recorded after the call so that the record carries the result; a failed registration is kept
  // too, with atom 0.
  plat_desktop_records::add_class(c, false, atom);
  return atom;
}

std::uint16_t plat_register_class_ex(const plat_window_class& c) {
  if (plat_desktop_records::record_only()) return plat_window_standin::register_class(c, true);
  WNDCLASSEXA record{};
  fill_class(record, c);
  // The caller's value, not sizeof record, so a wrong size fails in Windows as it would for a
  // direct call.
  record.cbSize = c.size;
  record.hIconSm = static_cast<HICON>(c.small_icon);
  ATOM atom = RegisterClassExA(&record);
  plat_desktop_records::add_class(c, true, atom);
  return atom;
}

plat_hwnd plat_create_window(unsigned ex_style, const char* class_name, const char* title,
                             unsigned style, int x, int y, int width, int height, plat_hwnd parent,
                             void* menu, plat_hinstance instance, void* param) {
  if (plat_desktop_records::record_only()) {
    return plat_window_standin::create_window(ex_style, class_name, title, style, x, y, width,
                                              height, parent, menu, instance, param);
  }
  HWND window = CreateWindowExA(ex_style, class_name, title, style, x, y, width, height,
                                static_cast<HWND>(parent), static_cast<HMENU>(menu),
                                static_cast<HINSTANCE>(instance), param);
  // Added even when creation failed, with a NULL window. It starts with show command -1 and 0
  // updates, which plat_show_window and plat_update_window change later. The window procedure
  // already runs inside CreateWindowExA, before this record exists.
  plat_desktop_records::add_window({window, ex_style, plat_desktop_records::text(class_name),
                                    plat_desktop_records::text(title), style, x, y, width, height,
                                    parent, menu, instance, param, -1, 0});
  return window;
}

int plat_show_window(plat_hwnd window, int command) {
  if (plat_window_standin::is_standin(window) || plat_desktop_records::record_only()) {
    return plat_window_standin::show_window(window, command);
  }
  // A window may have no record, for instance one not made through plat_create_window; it is still
  // shown, only without a note.
  if (plat_window_record* w = plat_desktop_records::find_window(window)) w->show_command = command;
  return ShowWindow(static_cast<HWND>(window), command);
}

int plat_update_window(plat_hwnd window) {
  if (plat_window_standin::is_standin(window) || plat_desktop_records::record_only()) {
    return plat_window_standin::update_window(window);
  }
  // Counted before the call, so an update that fails counts as well.
  if (plat_window_record* w = plat_desktop_records::find_window(window)) ++w->updates;
  return UpdateWindow(static_cast<HWND>(window));
}

// Not affected by the record-only switch: the real foreground window is returned even then.
plat_hwnd plat_foreground_window() { return GetForegroundWindow(); }

std::intptr_t plat_send_message(plat_hwnd window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) {
  // Recorded before sending, because SendMessageA returns only after the receiver has handled the
  // message; messages sent from within that handling therefore come later in the list.
  plat_desktop_records::add_message(window, message, wparam, lparam);
  // Only the handle decides here: a real window receives the message even while the switch is on.
  if (plat_window_standin::is_standin(window)) return 0;
  return SendMessageA(static_cast<HWND>(window), message, wparam, lparam);
}
