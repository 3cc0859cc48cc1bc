// The open-file dialog and the folder dialog, with the narrow (ANSI) forms
// of the Windows calls.
//
// On Windows they are the real dialogs unless the desktop's record-only
// switch is on (plat_desktop.h). Where no dialog can be shown (Linux, or
// the switch on) every dialog is recorded and answered at once by the test
// hook below; without a hook it is cancelled. The call never waits for a
// user then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_window.h"

constexpr unsigned plat_max_path = 260;

enum : unsigned { plat_ofn_pathmustexist = 0x800, plat_ofn_filemustexist = 0x1000 };
enum : unsigned {
  plat_bif_returnonlyfsdirs = 0x1,
  plat_bif_editbox = 0x10,
  plat_bif_newdialogstyle = 0x40,
  plat_bif_uahint = 0x100,
};
// Folder-dialog messages: to the callback, and from it to the dialog.
enum : unsigned { plat_bffm_initialized = 1, plat_wm_user = 0x400 };
enum : unsigned { plat_bffm_setselectiona = plat_wm_user + 102 };

// The fields of OPENFILENAMEA the module sets; all others are zero (no
// owner window, no custom filter, no title, no hook or template).
struct plat_open_file_request {
  const char* filter = nullptr;  // pairs of texts, the list closed by an empty text; or NULL
  unsigned filter_index = 0;
  char* file = nullptr;  // receives the chosen path
  unsigned file_capacity = 0;
  const char* initial_dir = nullptr;
  unsigned flags = 0;
};
// GetOpenFileNameA: true when a file was chosen (its path is in file), false
// when the dialog was cancelled or failed (a path longer than the buffer
// among them).
bool plat_open_file_dialog(const plat_open_file_request& request);

// The folder dialog's callback (BFFCALLBACK): dialog, message, lParam, the
// request's data.
using plat_browse_callback = int (*)(plat_hwnd, unsigned, std::intptr_t, std::intptr_t);
// The fields of BROWSEINFOA the module sets; no root (the desktop), no
// display-name buffer, image 0.
struct plat_browse_request {
  plat_hwnd owner = nullptr;
  const char* title = nullptr;
  unsigned flags = 0;
  plat_browse_callback callback = nullptr;
  std::intptr_t data = 0;
};
struct plat_item_list;  // the shell's item list of a chosen folder (PIDL)
// SHBrowseForFolderA: the chosen item, NULL when the dialog was cancelled.
// The callback is called with plat_bffm_initialized when the dialog opens.
plat_item_list* plat_browse_for_folder(const plat_browse_request& request);
// SHGetPathFromIDListA: writes the item's path into r_path (plat_max_path
// bytes); false when the item is no file-system folder.
bool plat_item_list_path(const plat_item_list* item, char r_path[plat_max_path]);
// CoTaskMemFree: releases what the shell allocated (an item list).
void plat_task_mem_free(void* block);

// Test support.
enum class plat_dialog_kind { open_file, browse_folder };
struct plat_dialog_record {
  plat_dialog_kind kind;
  std::string filter;  // the filter list's bytes with its NULs, up to its closing NUL
  unsigned filter_index;
  std::string initial_dir;
  unsigned flags;
  unsigned file_capacity;
  plat_hwnd owner;
  std::string title;
};
// The answer to one dialog: true with the chosen path in r_path, or false
// for a cancel. For the folder dialog an empty path is a chosen item that
// is no file-system folder.
using plat_dialog_answer_fn = bool (*)(const plat_dialog_record& dialog, std::string* r_path,
                                       void* data);
// Sets the hook that answers the dialogs that are not shown (NULL: cancel
// them all).
void plat_dialog_set_answer_hook(plat_dialog_answer_fn hook, void* data);
// Every dialog since the last clear (plat_desktop_records_clear), the
// newest 256 at the most.
std::vector<plat_dialog_record> plat_dialog_records();
