// Message boxes on Windows: the narrow (ANSI) message box with no owner.
// While a test records boxes, none is shown.
#include <windows.h>

#include "../common/message_box_log.h"
#include "../plat_dialog.h"

int plat_message_box(const char* text, const char* caption, unsigned type) {
  const char* t = text != nullptr ? text : "";
  const char* c = caption != nullptr ? caption : "";
  if (plat_message_box_log::record_only()) {
    plat_message_box_log::add(c, t, type);
    return plat_id_ok;
  }
  return MessageBoxA(nullptr, t, c, type);
}

void plat_message_box_record_only(bool on) { plat_message_box_log::set_record_only(on); }
