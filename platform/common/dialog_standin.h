// The file and folder dialogs where none is shown (Linux always, Windows
// while the desktop calls only record): each dialog is recorded and
// answered at once by the test hook; without a hook it is cancelled.
#pragma once

#include "../plat_file_dialog.h"

namespace plat_dialog_standin {

bool open_file(const plat_open_file_request& request);
plat_item_list* browse_for_folder(const plat_browse_request& request);
bool item_list_path(const plat_item_list* item, char r_path[plat_max_path]);
// True for an item list of a stand-in dialog.
bool owns(const void* block);
// Releases a stand-in item list; false when the block is none.
bool release(void* block);

}  // namespace plat_dialog_standin
