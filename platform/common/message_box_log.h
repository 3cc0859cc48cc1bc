// The record of message boxes kept for tests, shared by both sides.
#pragma once

namespace plat_message_box_log {
void add(const char* caption, const char* text, unsigned type);
bool record_only();
void set_record_only(bool on);
}  // namespace plat_message_box_log
