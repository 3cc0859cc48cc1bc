/*
 * Imitates window classes and windows without a window system: classes go into a list, and windows
 * are numbers handed out as handles. A class must be registered before a window is created from
 * it, under the same instance. Failed registrations and creations are recorded too, with a zero
 * atom or a null handle. Showing and updating then act on the stored record, and dialogs draw
 * their handles from the same counter as windows.
 */
#include "window_standin.h"

#include <string>
#include <vector>

#include "desktop_records.h"

namespace {

struct StandinClass {
  std::string name;
  plat_hinstance instance;
};

std::vector<StandinClass> standin_classes;
// Atoms of registered classes start where Windows starts them.
std::uint16_t next_atom = 0xC000;
// Stand-in handles: a range of their own, distinct from every other
// stand-in handle of the layer.
constexpr std::uintptr_t first_window = 0x100010;
constexpr std::uintptr_t window_step = 0x10;
std::uintptr_t next_window = first_window;

// The name must match exactly, case included. The pointer leads into standin_classes, so a later
// registration or clear may invalidate it.
const StandinClass* find_class(const char* name, plat_hinstance instance) {
  for (const StandinClass& c : standin_classes) {
    if (c.instance == instance && c.name == name) return &c;
  }
  return nullptr;
}

plat_hwnd new_handle() {
  auto handle = reinterpret_cast<plat_hwnd>(next_window);
  next_window += window_step;
  return handle;
}

}  // namespace

namespace plat_window_standin {

std::uint16_t register_class(const plat_window_class& c, bool extended) {
  std::uint16_t atom = 0;
  bool named = c.class_name != nullptr && c.class_name[0] != '\0';
  // The size field is checked only for the extended form.
  bool sized = !extended || c.size == plat_window_class_ex_size;
  // A class name is taken once per instance, as Windows takes it.
  if (named && sized && find_class(c.class_name, c.instance) == nullptr && next_atom != 0) {
    standin_classes.push_back({c.class_name, c.instance});
    // After 0xFFFF the 16-bit counter wraps to 0, the value that means failure, so the condition
    // above then refuses further classes.
    atom = next_atom++;
  }
  plat_desktop_records::add_class(c, extended, atom);
  return atom;
}

plat_hwnd create_window(unsigned ex_style, const char* class_name, const char* title,
                        unsigned style, int x, int y, int width, int height, plat_hwnd parent,
                        void* menu, plat_hinstance instance, void* param) {
  plat_hwnd window = nullptr;
  if (class_name != nullptr && find_class(class_name, instance) != nullptr) window = new_handle();
  plat_desktop_records::add_window({window, ex_style, plat_desktop_records::text(class_name),
                                    plat_desktop_records::text(title), style, x, y, width, height,
                                    parent, menu, instance, param, -1, 0});
  return window;
}

int show_window(plat_hwnd window, int command) {
  plat_window_record* w = plat_desktop_records::find_window(window);
  if (w == nullptr) return 0;
  // The result tells whether the window was visible before this call, not whether the call worked;
  // an unknown handle gives 0 as well.
  bool was_visible = w->show_command > 0;
  w->show_command = command;
  return was_visible ? 1 : 0;
}

int update_window(plat_hwnd window) {
  plat_window_record* w = plat_desktop_records::find_window(window);
  if (w == nullptr) return 0;
  ++w->updates;
  return 1;
}

plat_hwnd new_dialog() { return new_handle(); }

bool is_standin(plat_hwnd window) {
  auto h = reinterpret_cast<std::uintptr_t>(window);
  // With two handles given out, next_window is 0x100030: 0x100010 and 0x100020 pass, 0x100018 and
  // 0x100030 do not.
  return h >= first_window && h < next_window && (h - first_window) % window_step == 0;
}

// The atom counter runs on, so a name registered again gets a new atom.
void forget_classes() { standin_classes.clear(); }

}  // namespace plat_window_standin
