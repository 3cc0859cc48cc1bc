/*
 * Ties the platform's console capture and message box record to object lifetimes; reading either
 * stream ends the capture.
 */
#include "capture.h"

#include "platform/plat_console.h"

namespace test_support {

ConsoleCapture::ConsoleCapture() { plat_console_capture_begin(); }

ConsoleCapture::~ConsoleCapture() { finish(); }

void ConsoleCapture::finish() {
  // out(), err() and the destructor all come through here, so only the first call ends the capture
  // and fills both strings.
  if (!open_) return;
  open_ = false;
  plat_console_capture_end(&out_, &err_);
}

const std::string& ConsoleCapture::out() {
  finish();
  return out_;
}

const std::string& ConsoleCapture::err() {
  finish();
  return err_;
}

MessageBoxLog::MessageBoxLog() {
  plat_message_box_record_only(true);
  plat_message_box_records_clear();
}

MessageBoxLog::~MessageBoxLog() { plat_message_box_records_clear(); }

std::vector<plat_message_box_record> MessageBoxLog::boxes() const {
  return plat_message_box_records();
}

}  // namespace test_support
