// The records Blender builds on load rather than reading them: Main with its
// ID lists, and a bContext from the window manager's first window. Also the
// ID lookups.
#include <algorithm>

#include "tests/host/blend/blend_file_internal.h"

namespace blend {

namespace ml = main_layout;

namespace {

// The offsets address raw record bytes, so memcpy is used instead of a typed store, which would
// need alignment and a real object there.
void write_pointer(void* record, std::size_t offset, const void* value) {
  std::memcpy(static_cast<std::byte*>(record) + offset, &value, sizeof value);
}

// T sets how many bytes are written, so it must match the width of the field in the record.
template <typename T>
void write_field(void* record, std::size_t offset, T value) {
  std::memcpy(static_cast<std::byte*>(record) + offset, &value, sizeof value);
}

// Cuts the text to leave room for the terminator: capacity 4 turns "Cube" into "Cub". capacity
// must be at least 1, since 0 would wrap; bytes behind the terminator keep their old values.
void write_text(void* record, std::size_t offset, std::size_t capacity, const std::string& text) {
  std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(static_cast<std::byte*>(record) + offset, text.data(), n);
  static_cast<char*>(record)[offset + n] = 0;
}

// Appends an ID to a ListBase, as Blender does for every ID it reads.
void list_append(void* main, std::size_t list_offset, void* id) {
  void* last = read_pointer(main, list_offset + ml::kListBase_last);
  // Both links are overwritten, replacing whatever values the block had there. After appending A
  // and then B, first is A, last is B, A's next is B and B's prev is A.
  write_pointer(id, ml::kID_next, nullptr);
  write_pointer(id, ml::kID_prev, last);
  if (last != nullptr)
    write_pointer(last, ml::kID_next, id);
  else
    write_pointer(main, list_offset + ml::kListBase_first, id);
  write_pointer(main, list_offset + ml::kListBase_last, id);
}

// Null means the code has no list in Main, which build_main does not treat as an error.
const ml::MainList* main_list_of(std::string_view code) {
  for (const ml::MainList& l : ml::kMainLists) {
    if (code == l.code) return &l;
  }
  return nullptr;
}

}  // namespace

bool BlendFile::build_main(std::string& r_error) {
  // storage_ keeps the Storage object after this call and holds it by pointer, so later additions
  // do not move it.
  storage_.push_back(std::make_unique<Storage>(ml::kMainSize));
  main_ = storage_.back()->p;
  write_text(main_, ml::kMain_name, ml::kMain_name_size, file_path_);
  write_field<std::int16_t>(main_, ml::kMain_versionfile, static_cast<std::int16_t>(version_));
  // These fields are optional: without a usable GLOB block they are left as they are, and loading
  // goes on.
  if (const Block* glob = first_block("GLOB"); glob && glob->struct_index >= 0) {
    auto copy_short = [&](const char* field, std::size_t to) {
      auto off = layout_->field_offset("FileGlobal", field);
      // The offset comes from the file's own layout, so a field that this file lacks, or one that
      // would end past the block, is skipped.
      if (off && *off + 2 <= glob->size) write_field(main_, to, read_field<std::int16_t>(glob->data, *off));
    };
    copy_short("subversion", ml::kMain_subversionfile);
    copy_short("minversion", ml::kMain_minversionfile);
    copy_short("minsubversion", ml::kMain_minsubversionfile);
    auto ts = layout_->field_offset("FileGlobal", "build_commit_timestamp");
    if (ts && *ts + 8 <= glob->size) {
      write_field(main_, ml::kMain_build_commit_timestamp, read_field<std::uint64_t>(glob->data, *ts));
    }
    auto hash = layout_->field_offset("FileGlobal", "build_hash");
    if (hash && *hash + ml::kMain_build_hash_size <= glob->size) {
      write_text(main_, ml::kMain_build_hash, ml::kMain_build_hash_size,
                 read_text(glob->data, *hash, ml::kMain_build_hash_size));
    }
  }
  // Blocks are visited in file order, which becomes the order within each list.
  for (Block& b : blocks_) {
    if (!b.is_id) continue;
    // Must come before list_append writes into the block. find_id also relies on it, as it reads
    // the name field without looking at the block size.
    if (b.size < ml::kID_name + ml::kID_name_size) {
      r_error = file_path_ + ": ID block " + b.code + " is too small for an ID";
      return false;
    }
    if (const ml::MainList* list = main_list_of(b.code)) list_append(main_, list->offset, b.data);
  }
  // Comes last because the context stores main_. A missing context does not fail the load; the
  // reason is kept in context_error_.
  build_context();
  return true;
}

// Compares the full stored name, which in Blender starts with the two-letter type code, as in
// "OBCube". The first match in file order wins, and null means none.
void* BlendFile::find_id(std::string_view name) const {
  for (const Block& b : blocks_) {
    if (b.is_id && read_text(b.data, ml::kID_name, ml::kID_name_size) == name) return b.data;
  }
  return nullptr;
}

std::vector<void*> BlendFile::ids(std::string_view code) const {
  // Both codes therefore return the blocks stored as SN.
  if (code == "SR") code = "SN";
  std::vector<void*> out;
  for (const Block& b : blocks_) {
    if (b.is_id && b.code == code) out.push_back(b.data);
  }
  return out;
}

// ---- context ------------------------------------------------------------------------

namespace {

// Reads pointer fields of records in the reader's blocks, checking that each
// record is a block of the expected struct that holds the field.
struct Walker {
  const BlendFile& bf;
  // Holds the latest failure of get(). A null record or a null pointer in the file leaves it
  // alone, so null with an empty error means that nothing was linked.
  std::string error;

  void* get(const void* record, const char* struct_name, const char* field) {
    // Passing null through lets callers chain look-ups and test only the last result.
    if (record == nullptr) return nullptr;
    const Block* b = bf.block_of(record);
    auto off = bf.layout().field_offset(struct_name, field);
    // The order matters: the block must exist before its index is read, and the index must not be
    // negative before struct_at gets it.
    if (b == nullptr || b->struct_index < 0 ||
        bf.layout().struct_at(static_cast<std::size_t>(b->struct_index)).name != struct_name) {
      error = std::string("not a ") + struct_name + " record";
      return nullptr;
    }
    auto at = static_cast<std::size_t>(static_cast<const std::byte*>(record) - b->data);
    std::size_t record_size = bf.layout().struct_at(static_cast<std::size_t>(b->struct_index)).size;
    // A block may hold an array, so the record must start on an element boundary: with 100-byte
    // records, 200 is the third one and 150 is refused. The pointer must also end inside the
    // block.
    if (!off || record_size == 0 || at % record_size != 0 || at + *off + kPointerSize > b->size) {
      error = std::string(struct_name) + "." + field + " is not in the record";
      return nullptr;
    }
    return read_pointer(record, *off);
  }
  template <typename T>
  T value(const void* record, const char* struct_name, const char* field) {
    auto f = bf.layout().field(struct_name, field);
    const Block* b = bf.block_of(record);
    // Failures give T{} without setting error, so callers cannot tell them from a stored zero. The
    // struct name of the block is not compared here, unlike in get().
    if (!f || b == nullptr || f->elem_size != sizeof(T)) return T{};
    auto at = static_cast<std::size_t>(static_cast<const std::byte*>(record) - b->data);
    if (at + f->offset + sizeof(T) > b->size) return T{};
    return read_field<T>(record, f->offset);
  }
};

}  // namespace

void BlendFile::build_context() {
  Walker w{*this, {}};
  const Block* wm = first_block("WM");
  if (wm == nullptr || !wm->is_id) {
    context_error_ = "the file has no window manager";
    return;
  }
  // A ListBase begins with its first pointer, so reading a pointer at the field's offset gives the
  // first window.
  void* window = w.get(wm->data, "wmWindowManager", "windows");
  if (window == nullptr) {
    context_error_ = w.error.empty() ? "the window manager has no window" : w.error;
    return;
  }
  // A null at any step carries through to screen, so the single test below covers the whole chain.
  void* hook = w.get(window, "wmWindow", "workspace_hook");
  void* layout = w.get(hook, "WorkSpaceInstanceHook", "act_layout");
  void* screen = w.get(layout, "WorkSpaceLayout", "screen");
  if (screen == nullptr) {
    context_error_ = "no screen through the first window's workspace layout" + (w.error.empty() ? "" : ": " + w.error);
    return;
  }
  void* workspace = w.get(hook, "WorkSpaceInstanceHook", "active");
  void* scene = w.get(window, "wmWindow", "scene");
  // The window's own scene comes first, then the file's current scene, then the first scene block.
  // It may still end up null, which is accepted.
  if (scene == nullptr) {
    if (const Block* glob = first_block("GLOB")) scene = w.get(glob->data, "FileGlobal", "curscene");
  }
  if (scene == nullptr) {
    std::vector<void*> scenes = ids("SC");
    if (!scenes.empty()) scene = scenes.front();
  }
  // Created only once a window and a screen are known, so the early returns leave context_
  // untouched.
  storage_.push_back(std::make_unique<Storage>(ml::kContextSize));
  context_ = storage_.back()->p;
  write_pointer(context_, ml::kContext_wm_manager, wm->data);
  write_pointer(context_, ml::kContext_wm_window, window);
  write_pointer(context_, ml::kContext_wm_workspace, workspace);
  write_pointer(context_, ml::kContext_wm_screen, screen);
  write_pointer(context_, ml::kContext_data_main, main_);
  write_pointer(context_, ml::kContext_data_scene, scene);
  context_error_.clear();
}

bool BlendFile::context_select_area(int space_type, int region_type) {
  if (context_ == nullptr) return false;
  Walker w{*this, {}};
  void* screen = read_pointer(context_, ml::kContext_wm_screen);
  // Each list step visits a new record; more steps than blocks means a loop.
  std::size_t steps = 0;
  // The step limit ends the walk even if the next pointers form a circle.
  for (void* area = w.get(screen, "bScreen", "areabase"); area != nullptr && steps++ < blocks_.size();
       area = w.get(area, "ScrArea", "next")) {
    if (w.value<char>(area, "ScrArea", "spacetype") != space_type) continue;
    void* region = w.get(area, "ScrArea", "regionbase");
    for (std::size_t rsteps = 0; region != nullptr && rsteps++ < blocks_.size();
         region = w.get(region, "ARegion", "next")) {
      // Leaves region at the match; reaching the end of the list leaves it null.
      if (w.value<std::int16_t>(region, "ARegion", "regiontype") == region_type) break;
    }
    // The first area of the wanted type decides. It is selected even when no region matches, and
    // the result is still true.
    write_pointer(context_, ml::kContext_wm_area, area);
    write_pointer(context_, ml::kContext_wm_region, region);
    return true;
  }
  return false;
}

}  // namespace blend
