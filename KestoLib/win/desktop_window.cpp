/*
 * Registers window classes and creates the plain top-level window. Both registrations fill a class
 * record and take the executable's handle for a NULL instance. window_create_plain settles the
 * instance first, so that the class and the window carry the same one, then registers, creates,
 * shows and updates in that order.
 */
#include "KestoLib/win/desktop_window.h"

#include <cstdint>

#include "KestoLib/math/int_clamp.h"

namespace {

// Where the window goes when the caller gives no position.
constexpr int default_corner = 200;
// The corner lies this far left of and above the caller's point.
constexpr int corner_offset_x = 110;
constexpr int corner_offset_y = 120;

plat_hinstance instance_or_executable(plat_hinstance instance) {
  return instance != nullptr ? instance : plat_process_module_handle();
}

}  // namespace

std::uint16_t window_register_plain_class(plat_wndproc procedure, plat_hinstance instance,
                                          const char* class_name, int brush) {
  plat_window_class c;
  c.style = plat_cs_hredraw | plat_cs_vredraw;
  c.procedure = procedure;
  c.instance = instance_or_executable(instance);
  c.cursor = plat_load_system_cursor(plat_idc_cross);
  c.background = plat_stock_brush(brush);
  c.class_name = class_name != nullptr ? class_name : module_window_class;
  return plat_register_class(c);
}

std::uint16_t window_register_class_ex(plat_wndproc procedure, plat_hinstance instance,
                                       const char* class_name, std::uint16_t icon_id,
                                       std::uint16_t menu_id, std::uint16_t small_icon_id) {
  plat_window_class c;
  // The extended record states its own size, which the Windows call requires.
  c.size = plat_window_class_ex_size;
  c.style = plat_cs_hredraw | plat_cs_vredraw;
  c.procedure = procedure;
  c.instance = instance_or_executable(instance);
  // Loads from c.instance, set above, so a NULL instance takes its icons from the executable.
  c.icon = plat_load_icon(c.instance, icon_id);
  c.cursor = plat_load_system_cursor(plat_idc_arrow);
  // Windows takes a system colour as a class brush in the form of its index plus one.
  c.background = plat_system_colour_brush(plat_color_window + 1);
  c.menu_name = plat_int_resource(menu_id);
  c.class_name = class_name;
  c.small_icon = plat_load_icon(c.instance, small_icon_id);
  return plat_register_class_ex(c);
}

int window_corner(int position, int offset) {
  // Subtracted in 64 bits: a position near the lowest int would overflow an int before the clamp
  // could act.
  return clamp_to_int(std::int64_t{position} - offset);
}

int window_create_plain(plat_wndproc procedure, plat_hinstance* r_instance, plat_hwnd* r_window,
                        const char* title, const int* position, int width, int height) {
  if (*r_instance == nullptr) *r_instance = plat_process_module_handle();
  // While the class is still registered, a repeated call fails here; the window is then made from
  // the class that exists.
  window_register_plain_class(procedure, *r_instance, module_window_class, plat_gray_brush);
  int x = default_corner;
  int y = default_corner;
  // A point (500, 300) gives the corner (390, 180).
  if (position != nullptr) {
    x = window_corner(position[0], corner_offset_x);
    y = window_corner(position[1], corner_offset_y);
  }
  plat_hwnd window = plat_create_window(0, module_window_class, title, plat_ws_overlappedwindow, x,
                                        y, width, height, nullptr, nullptr, *r_instance, nullptr);
  *r_window = window;
  plat_show_window(window, plat_sw_shownormal);
  return plat_update_window(window);
}
