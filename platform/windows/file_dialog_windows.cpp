// The file and folder dialogs on Windows: GetOpenFileNameA and
// SHBrowseForFolderA, or while the desktop calls only record, the
// stand-ins of common/dialog_standin answered by the test hook.
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "../common/desktop_records.h"
#include "../common/dialog_standin.h"
#include "../plat_file_dialog.h"

// plat_item_list_path hands r_path straight to the shell, which is given no capacity and assumes
// MAX_PATH characters; a smaller plat_max_path would let it write past the array.
static_assert(plat_max_path == MAX_PATH);
// Flags and messages reach Windows untranslated, so a constant that differs from the SDK's must
// stop the build.
static_assert(plat_ofn_pathmustexist == OFN_PATHMUSTEXIST &&
              plat_ofn_filemustexist == OFN_FILEMUSTEXIST);
static_assert(plat_bif_returnonlyfsdirs == BIF_RETURNONLYFSDIRS &&
              plat_bif_editbox == BIF_EDITBOX && plat_bif_newdialogstyle == BIF_NEWDIALOGSTYLE &&
              plat_bif_uahint == BIF_UAHINT);
static_assert(plat_bffm_initialized == BFFM_INITIALIZED &&
              plat_bffm_setselectiona == BFFM_SETSELECTIONA && plat_wm_user == WM_USER);

bool plat_open_file_dialog(const plat_open_file_request& request) {
  if (plat_desktop_records::record_only()) return plat_dialog_standin::open_file(request);
  plat_desktop_records::add_dialog(plat_desktop_records::open_file_record(request));
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = request.filter;
  dialog.nFilterIndex = request.filter_index;
  // The buffer works both ways: its text on entry is the initial file name, so it must be a
  // terminated string (empty for none), and the chosen path overwrites it.
  dialog.lpstrFile = request.file;
  dialog.nMaxFile = request.file_capacity;
  dialog.lpstrInitialDir = request.initial_dir;
  dialog.Flags = request.flags;
  // Zero covers a cancelled dialog as well as a failed one; the caller sees false for both.
  return GetOpenFileNameA(&dialog) != 0;
}

plat_item_list* plat_browse_for_folder(const plat_browse_request& request) {
  if (plat_desktop_records::record_only()) return plat_dialog_standin::browse_for_folder(request);
  plat_desktop_records::add_dialog(plat_desktop_records::browse_record(request));
  BROWSEINFOA info{};
  info.hwndOwner = static_cast<HWND>(request.owner);
  info.pidlRoot = nullptr;
  info.pszDisplayName = nullptr;
  info.lpszTitle = request.title;
  info.ulFlags = request.flags;
  info.lpfn = reinterpret_cast<BFFCALLBACK>(request.callback);
  info.lParam = request.data;
  info.iImage = 0;
  // NULL when the user cancels. Otherwise the list belongs to the caller, who reads it with
  // plat_item_list_path and then frees it with plat_task_mem_free.
  return reinterpret_cast<plat_item_list*>(SHBrowseForFolderA(&info));
}

bool plat_item_list_path(const plat_item_list* item, char r_path[plat_max_path]) {
  if (plat_dialog_standin::owns(item)) {
    return plat_dialog_standin::item_list_path(item, r_path);
  }
  return SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), r_path) != FALSE;
}

void plat_task_mem_free(void* block) {
  if (!plat_dialog_standin::release(block)) CoTaskMemFree(block);
}
