#include "dialog_standin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "desktop_records.h"
#include "window_standin.h"

// The item list of a folder chosen in a stand-in dialog: its path, empty
// for an item that is no file-system folder.
struct plat_item_list {
  std::string path;
};

namespace {

std::vector<plat_item_list*> live_items;

}  // namespace

namespace plat_dialog_standin {

bool open_file(const plat_open_file_request& request) {
  plat_dialog_record dialog = plat_desktop_records::open_file_record(request);
  plat_desktop_records::add_dialog(dialog);
  std::string path;
  if (!plat_desktop_records::answer_dialog(dialog, &path)) return false;
  // The real dialog fails when the path and its NUL do not fit.
  if (request.file == nullptr || path.size() >= request.file_capacity) return false;
  std::memcpy(request.file, path.c_str(), path.size() + 1);
  return true;
}

plat_item_list* browse_for_folder(const plat_browse_request& request) {
  plat_dialog_record dialog = plat_desktop_records::browse_record(request);
  plat_desktop_records::add_dialog(dialog);
  // The dialog "opens": its callback hears of it as from the real one.
  if (request.callback != nullptr) {
    request.callback(plat_window_standin::new_dialog(), plat_bffm_initialized, 0, request.data);
  }
  std::string path;
  if (!plat_desktop_records::answer_dialog(dialog, &path)) return nullptr;
  auto* item = new plat_item_list{std::move(path)};
  live_items.push_back(item);
  return item;
}

bool item_list_path(const plat_item_list* item, char r_path[plat_max_path]) {
  if (item == nullptr || item->path.empty() || item->path.size() >= plat_max_path) {
    r_path[0] = '\0';
    return false;
  }
  std::memcpy(r_path, item->path.c_str(), item->path.size() + 1);
  return true;
}

bool owns(const void* block) {
  return std::find(live_items.begin(), live_items.end(), block) != live_items.end();
}

bool release(void* block) {
  auto it = std::find(live_items.begin(), live_items.end(), static_cast<plat_item_list*>(block));
  if (it == live_items.end()) return false;
  delete *it;
  live_items.erase(it);
  return true;
}

}  // namespace plat_dialog_standin
