/*
 * Keeps lists of desktop calls in memory, along with the settings that steer recording and the
 * answers given. The add functions append through keep, which bounds each list, and the plat_
 * getters return copies, so a list already fetched does not change with later calls. Clearing
 * empties the lists but leaves the record-only switch, the shell result and the answer hook as
 * they were set.
 */
#include "desktop_records.h"

#include <vector>

#include "window_standin.h"

namespace {

// The newest records are enough for any test, and a process that makes
// desktop calls for hours must not grow without bound.
constexpr std::size_t kept_records = 256;

// Records stay in order of arrival, oldest first: with 256 held, the next one pushes out the
// first. The erase shifts the others, so pointers into the list do not survive an add.
template <typename Record>
void keep(std::vector<Record>& records, Record record) {
  if (records.size() >= kept_records) records.erase(records.begin());
  records.push_back(std::move(record));
}

bool record_only_on = false;
std::intptr_t shell_result = plat_shell_open_success;
plat_dialog_answer_fn answer_hook = nullptr;
void* answer_data = nullptr;

std::vector<plat_shell_open_record> shell_opens;
std::vector<plat_window_class_record> classes;
std::vector<plat_window_record> windows;
std::vector<plat_message_record> messages;
std::vector<plat_dialog_record> dialogs;

}  // namespace

namespace plat_desktop_records {

bool record_only() { return record_only_on; }

void add_shell_open(const char* verb, const char* target, int show) {
  keep(shell_opens, plat_shell_open_record{text(verb), text(target), show});
}

std::intptr_t recorded_shell_result() { return shell_result; }

void add_class(const plat_window_class& c, bool extended, std::uint16_t atom) {
  // Kept as a number and not read as text, since a Win32 menu name may be an integer resource id
  // in pointer form.
  auto menu = reinterpret_cast<std::uintptr_t>(c.menu_name);
  keep(classes, plat_window_class_record{extended, c.size, c.style, c.procedure, c.class_extra,
                                         c.window_extra, c.instance, c.icon, c.cursor,
                                         c.background, menu, text(c.class_name),
                                         extended ? c.small_icon : nullptr, atom});
}

void add_window(const plat_window_record& window) { keep(windows, window); }

// Points into the list itself, so the caller can update the record, but only until the next
// add_window or clear. Null also comes back for a window whose record has been pushed out by newer
// ones.
plat_window_record* find_window(plat_hwnd window) {
  if (window == nullptr) return nullptr;
  for (plat_window_record& w : windows) {
    if (w.window == window) return &w;
  }
  return nullptr;
}

void add_message(plat_hwnd window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  plat_message_record record{window, message, wparam, lparam, {}};
  // BFFM_SETSELECTIONA with wParam TRUE carries a path text.
  if (message == plat_bffm_setselectiona && wparam != 0 && lparam != 0) {
    // Copied now, because the record may outlive the caller's buffer.
    record.text = reinterpret_cast<const char*>(lparam);
  }
  keep(messages, std::move(record));
}

plat_dialog_record open_file_record(const plat_open_file_request& r) {
  return {plat_dialog_kind::open_file, text_list(r.filter), r.filter_index, text(r.initial_dir),
          r.flags, r.file_capacity, nullptr, {}};
}

plat_dialog_record browse_record(const plat_browse_request& r) {
  return {plat_dialog_kind::browse_folder, {}, 0, {}, r.flags, 0, r.owner, text(r.title)};
}

void add_dialog(const plat_dialog_record& dialog) { keep(dialogs, dialog); }

bool answer_dialog(const plat_dialog_record& dialog, std::string* r_path) {
  // Emptied first, so without a hook the caller gets false and an empty path, not an old one.
  r_path->clear();
  return answer_hook != nullptr && answer_hook(dialog, r_path, answer_data);
}

std::string text_list(const char* list, std::size_t limit) {
  if (list == nullptr) return {};
  std::size_t n = 0;
  // Up to the first empty text: a NUL right after a NUL, or at the start.
  while (n < limit) {
    // The closing NULs are kept in the result: "A\0B\0\0" stops at index 4 and gives 5 characters,
    // and a list that starts with NUL gives 1.
    bool end = list[n] == '\0' && (n == 0 || list[n - 1] == '\0');
    ++n;
    if (end) break;
  }
  return std::string(list, n);
}

}  // namespace plat_desktop_records

void plat_desktop_record_only(bool on) { record_only_on = on; }
bool plat_desktop_is_record_only() { return record_only_on; }

void plat_desktop_records_clear() {
  shell_opens.clear();
  classes.clear();
  windows.clear();
  messages.clear();
  dialogs.clear();
  plat_window_standin::forget_classes();
}

std::vector<plat_shell_open_record> plat_shell_open_records() { return shell_opens; }
void plat_shell_open_set_recorded_result(std::intptr_t result) { shell_result = result; }
std::vector<plat_window_class_record> plat_window_class_records() { return classes; }
std::vector<plat_window_record> plat_window_records() { return windows; }
std::vector<plat_message_record> plat_sent_message_records() { return messages; }
std::vector<plat_dialog_record> plat_dialog_records() { return dialogs; }

void plat_dialog_set_answer_hook(plat_dialog_answer_fn hook, void* data) {
  answer_hook = hook;
  answer_data = data;
}
