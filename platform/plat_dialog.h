// Message boxes.
//
// Text and caption are in the ANSI code page, as the Windows narrow message
// box takes them; there is never an owner window. On Windows the box is
// shown and the call returns when the user closes it. Where no box can be
// shown (Linux) the caption and text are printed on standard error and the
// call returns at once.
//
// Every box is also recorded while recording is on (always on Linux; on
// Windows when a test turns it on, which also keeps the real box from being
// shown, so that no test waits for a user).
#pragma once

#include <string>
#include <vector>

enum : unsigned { plat_mb_ok = 0 };
enum : int { plat_id_ok = 1 };

int plat_message_box(const char* text, const char* caption, unsigned type);

struct plat_message_box_record {
  std::string caption;
  std::string text;
  unsigned type;
};

// Test support.
void plat_message_box_record_only(bool on);  // Windows: record, do not show
std::vector<plat_message_box_record> plat_message_box_records();
void plat_message_box_records_clear();
