// Opening a document, folder or web address with the desktop's own program,
// and deleting a file or folder, to the recycle bin or for good.
//
// Texts are the caller's bytes (the ANSI code page on Windows, the file
// system's bytes on Linux); nothing is converted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_desktop.h"
#include "platform/plat_window.h"  // the show commands

// Results of a shell open, with the Windows values: above 32
// (plat_hinstance_error) the open succeeded; the others say why it failed.
enum : int {
  plat_se_err_fnf = 2,            // the target, or the program that opens it, is missing
  plat_se_err_accessdenied = 5,   // the program could not be started or failed
  plat_se_err_oom = 8,            // out of memory or processes
  plat_se_err_noassoc = 31,       // no program opens this kind of target
  plat_hinstance_error = 32,
  plat_shell_open_success = 42,   // what a successful open gives where the system gives no value
};

// Opens target with the verb ("open") in the program the desktop associates
// with it, with no owner window, no parameters and no working directory.
// Inputs:
//   verb    "open" (recorded; Linux knows no other verb)
//   target  a web address or a path, or NULL (gives plat_se_err_fnf)
//   show    a show command (plat_sw_..., plat_window.h); Linux has none to give
// Result: the shell's result, pointer-sized; above 32 when it succeeded.
// Windows: ShellExecuteA. Linux: `xdg-open` started through the search
// path with the target as its one argument, whatever the target holds (no
// shell reads it); the call waits at most half a second for xdg-open to
// end: its exit status 0 gives 42, 2 (target missing) gives 2, 3 (no
// program) gives 31, another failure gives 5; still running, it has
// launched its program (42) and is reaped at a later call. A missing
// xdg-open gives 2. The call never waits longer.
std::intptr_t plat_shell_open(const char* verb, const char* target, int show);

// Flags of a delete, with the values of SHFileOperation's FOF_ flags.
enum : unsigned {
  plat_fof_silent = 0x4,
  plat_fof_noconfirmation = 0x10,
  plat_fof_allowundo = 0x40,  // to the recycle bin (the trash)
  plat_fof_noerrorui = 0x400,
};

// Error codes of a delete, with the Windows values.
enum : int {
  plat_error_file_not_found = 2,
  plat_error_access_denied = 5,
  plat_error_invalid_name = 123,
  plat_error_filename_exced_range = 206,  // a name too long
  plat_de_error_unknown = 0x402,          // any other failure
};

// Deletes the items of a list: texts each ended by a NUL, the list closed by
// a second NUL. Windows: SHFileOperationA with FO_DELETE and the flags (no
// owner window, no progress title); the shell may expand wildcards, so the
// caller passes only literal paths. Linux: every item is taken literally.
// With plat_fof_allowundo the item moves to the freedesktop.org trash, the
// one desktops share: the home trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash) for an item on the home trash's device, else the
// trash at the top of the item's volume ($topdir/.Trash/$uid when the
// administrator made $topdir/.Trash, else $topdir/.Trash-$uid); its
// info/NAME.trashinfo is reserved exclusively before the item moves into
// files/NAME, and a move that fails deletes nothing. Without the flag the
// item is removed for good; symbolic links are removed, never followed.
// Result: 0 when every item was deleted, else the first failure's code
// (plat_error_file_not_found for a missing item), after which the rest of
// the list is left as it is.
int plat_shell_delete(const char* list, unsigned flags);

// True when path names the root of a file system or drive, which a delete
// must never be asked to remove: "/" on Linux; "C:", "C:\", "\" and
// "\\server\share" on Windows (with either slash). NULL gives false.
bool plat_path_is_root(const char* path);

// True when the system's own path rules would not take path as written, so
// that a delete of it could act on another item (the folder above among
// them). Windows drops a component made only of dots and spaces (".", "..",
// "...", ". .", " ") wherever it stands, and the dots and spaces that end
// the last component; '\', '/' and ':' bound a component, and a leading
// "\\?\" or "\\.\" is a prefix, not a component. Linux takes every name
// as written: false. NULL gives false.
bool plat_path_is_rewritten(const char* path);

// Test support.
struct plat_shell_open_record {
  std::string verb;
  std::string target;
  int show;
};
// Every shell open since the last clear (plat_desktop_records_clear), the
// newest 256 at the most, whether or not it acted.
std::vector<plat_shell_open_record> plat_shell_open_records();
// The result a recorded (record-only) shell open gives; 42 unless set.
void plat_shell_open_set_recorded_result(std::intptr_t result);
// The trash directory a delete of path to the trash would use, without
// making it (Linux; Windows gives an empty text). A path that cannot be
// examined gives an empty text.
std::string plat_trash_directory_for(const char* path);
