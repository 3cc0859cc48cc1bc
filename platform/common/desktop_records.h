// The records of the desktop calls kept for tests, shared by both sides of
// the layer, and the record-only switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "../plat_file_dialog.h"
#include "../plat_shell.h"
#include "../plat_window.h"

namespace plat_desktop_records {

bool record_only();

void add_shell_open(const char* verb, const char* target, int show);
std::intptr_t recorded_shell_result();

void add_class(const plat_window_class& window_class, bool extended, std::uint16_t atom);
void add_window(const plat_window_record& window);
// The record of a window made since the last clear, or NULL.
plat_window_record* find_window(plat_hwnd window);
void add_message(plat_hwnd window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// The record of a dialog asked for.
plat_dialog_record open_file_record(const plat_open_file_request& request);
plat_dialog_record browse_record(const plat_browse_request& request);
void add_dialog(const plat_dialog_record& dialog);
// The test hook's answer; false (cancel) without a hook.
bool answer_dialog(const plat_dialog_record& dialog, std::string* r_path);

// A NUL-terminated text, or "" for NULL.
inline std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }
// The bytes of a list of NUL-terminated texts up to and with the empty text
// that closes it ("" for NULL); a list that runs past `limit` bytes is cut.
std::string text_list(const char* list, std::size_t limit = 4096);

}  // namespace plat_desktop_records
