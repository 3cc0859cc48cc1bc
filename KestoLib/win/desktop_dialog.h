// The open-file and folder dialogs of the desktop exports. Paths are ANSI
// bytes; an output buffer holds at least 260 bytes and receives at most 259
// bytes of path and a terminator.
#pragma once

#include <cstdint>

#include "platform/plat_file_dialog.h"

// The caller's filter text is taken up to 31 bytes (a longer one is cut).
inline constexpr int filter_copy_size = 32;
// The dialog's filter list from one text: the text as description and as
// pattern, each ended by a NUL, and the empty text that closes the list.
inline constexpr int filter_list_size = 2 * filter_copy_size + 1;

// Forms the filter list from the caller's filter text.
// Inputs:
//   filter  NUL-terminated, or NULL
// Outputs:
//   r_list  "text\0text\0\0" (the text cut to 31 bytes)
// Result: r_list, or NULL for an empty or NULL filter (no filters: every
// file is shown).
const char* file_filter_list(const char* filter, char r_list[filter_list_size]);

// The open-file dialog, started in "D:\Program Files", for an existing
// file on an existing path.
// Result: r_output holding the chosen path, or NULL with r_output empty
// when the dialog was cancelled or failed.
char* dialog_choose_file(const char* filter, char* r_output);

// The folder dialog, owned by the foreground window, titled "选择目录", for
// file-system folders only, opening with "E:\" selected.
// Result: the chosen folder's path length in bytes, with the path in
// r_output; 0 with r_output empty when cancelled or when the choice is no
// file-system folder.
int dialog_choose_folder(char* r_output);

// The folder dialog's callback: when the dialog opens, it selects the path
// text `data` (wParam TRUE: a path, not an item list). Always 0.
int folder_browse_callback(plat_hwnd dialog, unsigned message, std::intptr_t lparam,
                           std::intptr_t data);
