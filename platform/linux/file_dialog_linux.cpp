// The file and folder dialogs on Linux: never shown; each is recorded and
// answered by the test hook (common/dialog_standin), cancelled without one.
#include "../common/dialog_standin.h"
#include "../plat_file_dialog.h"

bool plat_open_file_dialog(const plat_open_file_request& request) {
  return plat_dialog_standin::open_file(request);
}

plat_item_list* plat_browse_for_folder(const plat_browse_request& request) {
  return plat_dialog_standin::browse_for_folder(request);
}

bool plat_item_list_path(const plat_item_list* item, char r_path[plat_max_path]) {
  return plat_dialog_standin::item_list_path(item, r_path);
}

void plat_task_mem_free(void* block) { plat_dialog_standin::release(block); }
