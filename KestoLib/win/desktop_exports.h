// The desktop exports, declared for the tests: shell open, delete to the
// recycle bin or for good, window classes and a plain window, the open-file
// and folder dialogs, and the pixel routines. Texts are ANSI bytes, passed
// to the platform unchanged; handles are the Windows kinds (plat_window.h).
#pragma once

#include <cstdint>

#include "platform/plat_export.h"
#include "platform/plat_window.h"

TARNIX_EXPORT void 打开1网页(const char* target);
TARNIX_EXPORT plat_hinstance 开1夹(const char* path);
TARNIX_EXPORT int 删到回收(const char* path, int permanent);
TARNIX_EXPORT int 创建窗口(plat_wndproc procedure, plat_hinstance* instance, plat_hwnd* window,
                       const char* title, const int* position, int width, int height);
TARNIX_EXPORT std::uint16_t 注册窗口(plat_wndproc procedure, plat_hinstance instance,
                                 const char* class_name);
TARNIX_EXPORT std::uint16_t 注册窗口ex(plat_wndproc procedure, plat_hinstance instance,
                                   const char* class_name, std::uint16_t icon_id,
                                   std::uint16_t menu_id, std::uint16_t small_icon_id);
TARNIX_EXPORT char* 选件(const char* filter, char* output);
TARNIX_EXPORT int 选夹(char* output);
TARNIX_EXPORT void 图点值(const std::uint32_t* pixels, const int* width, const int* position,
                       std::uint32_t* output);
TARNIX_EXPORT float f图点灰(const float* channels, bool invert);
