// Window classes and windows where none can be made (Linux always, Windows
// while the desktop calls only record): a class registry of this process
// and windows as records with stand-in handles. Every call is recorded.
#pragma once

#include <cstdint>

#include "../plat_window.h"

namespace plat_window_standin {

std::uint16_t register_class(const plat_window_class& window_class, bool extended);
plat_hwnd create_window(unsigned ex_style, const char* class_name, const char* title,
                        unsigned style, int x, int y, int width, int height, plat_hwnd parent,
                        void* menu, plat_hinstance instance, void* param);
int show_window(plat_hwnd window, int command);
int update_window(plat_hwnd window);
// A new stand-in handle for a dialog window.
plat_hwnd new_dialog();
// True for a handle this registry gave out.
bool is_standin(plat_hwnd window);
void forget_classes();

}  // namespace plat_window_standin
