#include "message_box_log.h"

#include <vector>

#include "../plat_dialog.h"

namespace {
// Boxes are rare; the newest ones are enough for any test, and a process
// that shows boxes for hours must not grow without bound.
constexpr std::size_t kKeptRecords = 256;
std::vector<plat_message_box_record> records;
bool record_only_on = false;
}  // namespace

void plat_message_box_log::add(const char* caption, const char* text, unsigned type) {
  if (records.size() >= kKeptRecords) records.erase(records.begin());
  records.push_back({caption, text, type});
}

bool plat_message_box_log::record_only() { return record_only_on; }
void plat_message_box_log::set_record_only(bool on) { record_only_on = on; }

std::vector<plat_message_box_record> plat_message_box_records() { return records; }
void plat_message_box_records_clear() { records.clear(); }
