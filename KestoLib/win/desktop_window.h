// Window classes and the plain window of the desktop exports.
#pragma once

#include <cstdint>

#include "platform/plat_window.h"

// The class name of the module's window.
inline constexpr const char* module_window_class = "MyWind";

// Registers a class with the settings of the plain window: redrawn when
// resized either way, the cross cursor, a stock brush as background, no
// icon, no menu, no extra bytes.
// Inputs:
//   procedure   the window procedure
//   instance    the class's instance; NULL takes the executable's
//   class_name  NULL takes "MyWind"
//   brush       a stock brush (plat_gray_brush, plat_black_brush)
// Result: the class atom, 0 when the registration failed.
std::uint16_t window_register_plain_class(plat_wndproc procedure, plat_hinstance instance,
                                          const char* class_name, int brush);

// Registers an extended class: redrawn when resized, the arrow cursor, the
// window colour as background, icon, menu and small icon from resource ids
// of the instance (a menu id of 0 gives no menu).
// Result: the class atom, 0 when the registration failed (a NULL name
// among the causes: no name is supplied for it).
std::uint16_t window_register_class_ex(plat_wndproc procedure, plat_hinstance instance,
                                       const char* class_name, std::uint16_t icon_id,
                                       std::uint16_t menu_id, std::uint16_t small_icon_id);

// A screen coordinate of the window's top-left corner: the position less
// the offset, held within the int range.
int window_corner(int position, int offset);

// Registers "MyWind" (grey background; the result is not looked at) and
// creates, shows and updates a top-level window of it.
// Inputs:
//   r_instance  in and out: NULL is replaced by the executable's handle
//   position    a point, or NULL; the corner is (200, 200) without one,
//               else (position[0] - 110, position[1] - 120)
//   width, height  the window's size, in pixels
// Outputs:
//   r_window  the new window, NULL when none was made
// Result: what the update gives, 0 when no window was made.
int window_create_plain(plat_wndproc procedure, plat_hinstance* r_instance, plat_hwnd* r_window,
                        const char* title, const int* position, int width, int height);
