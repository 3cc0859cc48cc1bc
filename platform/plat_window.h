// Window classes and plain top-level windows, with the narrow (ANSI) forms
// of the Windows calls.
//
// Handles are opaque pointers of the Windows kind (HWND, HINSTANCE, HICON,
// HCURSOR, HBRUSH); constants carry the Windows values. On Windows every
// call is the real one unless the desktop's record-only switch is on
// (plat_desktop.h). Where the calls cannot act (Linux, or the switch on)
// classes live in a registry of this process and windows are records with
// stand-in handles: nothing is shown and no window procedure is called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_desktop.h"

using plat_hwnd = void*;
using plat_hinstance = void*;
using plat_hicon = void*;
using plat_hcursor = void*;
using plat_hbrush = void*;
// The window procedure (WNDPROC): window, message, wParam, lParam.
using plat_wndproc = std::intptr_t (*)(plat_hwnd, unsigned, std::uintptr_t, std::intptr_t);

// Show commands.
enum : int { plat_sw_shownormal = 1, plat_sw_show = 5 };
enum : unsigned { plat_cs_vredraw = 0x1, plat_cs_hredraw = 0x2 };
enum : unsigned { plat_ws_overlappedwindow = 0x00CF0000 };
enum : unsigned { plat_idc_arrow = 32512, plat_idc_cross = 32515 };  // system cursors
enum : int { plat_gray_brush = 2, plat_black_brush = 4 };            // stock objects
enum : int { plat_color_window = 5 };                                // system colours
// sizeof(WNDCLASSEXA) on 64-bit Windows, the extended record's cbSize.
constexpr unsigned plat_window_class_ex_size = 80;

// MAKEINTRESOURCE: a 16-bit resource id in the place of a name.
inline const char* plat_int_resource(std::uint16_t id) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
// A system colour value (COLOR_... + 1) in the place of a class brush.
inline plat_hbrush plat_system_colour_brush(int value) {
  return reinterpret_cast<plat_hbrush>(static_cast<std::intptr_t>(value));
}

// GetModuleHandleA(NULL): the handle of the process's executable (Linux: a
// stand-in, the same for the whole process).
plat_hinstance plat_process_module_handle();
// LoadCursorA(NULL, id): a system cursor.
plat_hcursor plat_load_system_cursor(unsigned id);
// LoadIconA(instance, MAKEINTRESOURCE(id)): NULL when the instance has no
// such icon (Linux: a stand-in handle that tells the id; id 0 gives NULL).
plat_hicon plat_load_icon(plat_hinstance instance, std::uint16_t id);
// GetStockObject(id) for a stock brush.
plat_hbrush plat_stock_brush(int id);

// The fields of WNDCLASSA and WNDCLASSEXA.
struct plat_window_class {
  unsigned size = 0;  // cbSize, of the extended form only
  unsigned style = 0;
  plat_wndproc procedure = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  plat_hinstance instance = nullptr;
  plat_hicon icon = nullptr;
  plat_hcursor cursor = nullptr;
  plat_hbrush background = nullptr;
  const char* menu_name = nullptr;  // a text, or plat_int_resource(id)
  const char* class_name = nullptr;
  plat_hicon small_icon = nullptr;  // of the extended form only
};

// RegisterClassA (size and small_icon unused) and RegisterClassExA: the
// class atom, 0 when the registration failed (a class of that name already
// registered for the instance, no name, a wrong size).
std::uint16_t plat_register_class(const plat_window_class& window_class);
std::uint16_t plat_register_class_ex(const plat_window_class& window_class);

// CreateWindowExA: the new window, NULL when it was not made (no class of
// that name registered for the instance).
plat_hwnd plat_create_window(unsigned ex_style, const char* class_name, const char* title,
                             unsigned style, int x, int y, int width, int height, plat_hwnd parent,
                             void* menu, plat_hinstance instance, void* param);
// ShowWindow: nonzero when the window was visible before.
int plat_show_window(plat_hwnd window, int command);
// UpdateWindow: nonzero when it succeeded (0 for no window).
int plat_update_window(plat_hwnd window);

// GetForegroundWindow: NULL where there is none (always on Linux).
plat_hwnd plat_foreground_window();
// SendMessageA. To a stand-in window it is recorded and gives 0.
std::intptr_t plat_send_message(plat_hwnd window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam);

// Test support: what was registered, made and sent, since the last clear
// (plat_desktop_records_clear); the newest 256 of each at the most.
struct plat_window_class_record {
  bool extended;
  unsigned size;
  unsigned style;
  plat_wndproc procedure;
  int class_extra;
  int window_extra;
  plat_hinstance instance;
  plat_hicon icon;
  plat_hcursor cursor;
  plat_hbrush background;
  std::uintptr_t menu_name;  // the menu name as a number: 0 none, else a resource id
  std::string class_name;
  plat_hicon small_icon;
  std::uint16_t atom;  // 0: the registration failed
};
struct plat_window_record {
  plat_hwnd window;  // NULL: it was not made
  unsigned ex_style;
  std::string class_name;
  std::string title;
  unsigned style;
  int x;
  int y;
  int width;
  int height;
  plat_hwnd parent;
  void* menu;
  plat_hinstance instance;
  void* param;
  int show_command;  // the last ShowWindow command, -1 before any
  int updates;       // UpdateWindow calls
};
struct plat_message_record {
  plat_hwnd window;
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  std::string text;  // lparam's text, where the message carries one (BFFM_SETSELECTIONA)
};
std::vector<plat_window_class_record> plat_window_class_records();
std::vector<plat_window_record> plat_window_records();
std::vector<plat_message_record> plat_sent_message_records();
