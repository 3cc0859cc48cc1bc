// The desktop calls: shell open (plat_shell.h), windows and window classes
// (plat_window.h), the file and folder dialogs (plat_file_dialog.h).
//
// Every such call is recorded for tests. The record-only switch makes the
// calls that would start a program or show a window or dialog record what
// they were asked and answer as the test set up, on every platform, so that
// no test opens a real window, dialog or program:
//   - shell open: recorded, nothing started, the result set by
//     plat_shell_open_set_recorded_result (42 unless set);
//   - window classes and windows: kept as records with stand-in handles;
//   - dialogs: answered from the test hook of plat_file_dialog.h.
// Deleting (plat_shell_delete) shows nothing and always acts.
//
// Linux has no window system of the module's own: windows, classes and
// dialogs are always stand-ins there, whatever the switch says; only shell
// open acts for real (xdg-open) while the switch is off.
#pragma once

void plat_desktop_record_only(bool on);
bool plat_desktop_is_record_only();

// Test support: forgets every record of the desktop calls (the opens, the
// classes and windows, the dialogs and the messages sent) and the stand-in
// classes themselves.
void plat_desktop_records_clear();
