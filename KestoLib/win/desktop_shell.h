// Opening through the shell and deleting through it: the routines of the
// desktop exports. Texts are ANSI bytes, handed to the platform unchanged.
#pragma once

#include <cstdint>

// The delete list's size: a path of at most 259 bytes, its terminator and
// the second terminator that closes the list of one item.
inline constexpr int delete_list_size = 261;

// Opens target in the program the shell associates with it (show command
// "normal"). A result of 32 or less is reported on standard error, with the
// condition "hRslt > (HINSTANCE)HINSTANCE_ERROR", the result and the
// target; the call returns in every case.
void shell_open_target(const char* target);

// Why a path must not be handed to the shell's delete, or 0 when it may.
// The shell would expand wildcards and delete every match, and a root or a
// "." or ".." would remove far more than the item named, so the delete
// takes only a literal item:
//   260 bytes or more                      plat_error_filename_exced_range
//   NULL, empty, holding '*' or '?', a
//   last component "." or "..", or a path
//   the system would rewrite (on Windows a
//   component of dots and spaces only, or
//   a last one ending in a dot or a space;
//   plat_path_is_rewritten)                plat_error_invalid_name
//   a root ("/", "C:\", "\\server\share")  plat_error_access_denied
// Both '/' and '\' separate components.
int shell_delete_refusal(const char* path);

// Deletes the file or folder at path, for good when permanent, else to the
// recycle bin, with no progress window, no confirmation and no error dialog.
// Result: 0 when done; a refusal of shell_delete_refusal (nothing copied or
// deleted); else the shell's nonzero result.
int shell_delete_path(const char* path, bool permanent);
