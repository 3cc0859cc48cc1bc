// Test helpers: what the module printed, and which message boxes it showed.
#pragma once

#include <string>
#include <vector>

#include "platform/plat_dialog.h"

namespace test_support {

// Collects standard output and standard error from construction until
// finish() (or destruction).
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  void finish();
  const std::string& out();  // finishes first
  const std::string& err();  // finishes first

 private:
  bool open_ = true;
  std::string out_;
  std::string err_;
};

// Message boxes shown since the last clear. Boxes are recorded, never shown.
class MessageBoxLog {
 public:
  MessageBoxLog();   // clears the record and turns recording on
  ~MessageBoxLog();  // clears again
  std::vector<plat_message_box_record> boxes() const;
};

}  // namespace test_support
