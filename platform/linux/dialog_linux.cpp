// Message boxes on Linux: there is no box to show, so the caption and text
// are printed on standard error and recorded; the call never blocks.
#include "../common/message_box_log.h"
#include "../plat_console.h"
#include "../plat_dialog.h"

int plat_message_box(const char* text, const char* caption, unsigned type) {
  const char* t = text != nullptr ? text : "";
  const char* c = caption != nullptr ? caption : "";
  plat_eprintf("[message box] %s\n%s\n", c, t);
  plat_message_box_log::add(c, t, type);
  return plat_id_ok;
}

void plat_message_box_record_only(bool) {}  // Linux always records and never shows
