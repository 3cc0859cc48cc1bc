/*
 * Builds, copies and frees trees of property records in blocks that carry a length field in front.
 * The small allocator at the top adds and strips that field around the platform heap, and heap_rec
 * wraps its zeroed blocks for the builders and the copier. Freeing and copying both switch on a
 * record's type and recurse, so they must agree with the builders about which blocks each type
 * owns. The heap watch hooks the platform heap and keeps its records in one shared state, so a
 * tree has to be made and freed under the same watch.
 */
#include "tests/host/idprop_builder.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/plat_heap.h"

namespace th {

namespace L = layout;

// [SECTION] Host allocator

namespace {

void* host_block_from(void* allocation, std::size_t rounded) {
  // A failed allocation stays null here; adding the header size would turn it into a non-null
  // address that callers could not recognise.
  if (allocation == nullptr) return nullptr;
  const std::uint64_t field = rounded;
  std::memcpy(allocation, &field, sizeof field);
  return static_cast<std::byte*>(allocation) + kHostMemHeader;
}

// Rounds up to a multiple of 4, which leaves the two low bits clear: 5 gives 8 & ~3 = 8, 8 gives
// 11 & ~3 = 8, and 0 stays 0.
std::size_t host_round(std::size_t len) { return (len + 3) & ~std::size_t{3}; }

}  // namespace

void* host_mem_calloc(std::size_t len) {
  const std::size_t rounded = host_round(len);
  // The header is added after rounding and is not counted in the stored length: a request for 5
  // bytes allocates 16 and stores 8. A request for 0 bytes still allocates the header.
  return host_block_from(plat_host_calloc(1, rounded + kHostMemHeader), rounded);
}

void* host_mem_malloc(std::size_t len) {
  const std::size_t rounded = host_round(len);
  return host_block_from(plat_host_malloc(rounded + kHostMemHeader), rounded);
}

void host_mem_free(void* block) {
  // Without this test the subtraction below would turn null into a bogus address and pass it to
  // the heap.
  if (block == nullptr) return;
  plat_host_free(static_cast<std::byte*>(block) - kHostMemHeader);
}

// Reads in front of block, so block must be a non-null pointer from one of the two allocators
// above, not the start of the allocation.
std::uint64_t host_mem_length_field(const void* block) {
  std::uint64_t field;
  std::memcpy(&field, static_cast<const std::byte*>(block) - kHostMemHeader, sizeof field);
  return field;
}

// Changes the stored number only. The allocation keeps its size, and host_mem_free never reads the
// field, so a block with an altered field can still be freed here.
void host_mem_set_length_field(void* block, std::uint64_t field) {
  std::memcpy(static_cast<std::byte*>(block) - kHostMemHeader, &field, sizeof field);
}

// [SECTION] Heap watch

namespace {

// Kept at file level because the hooks are plain functions with no object to reach. The keys of
// live are allocation starts, 8 bytes before the usable block, and the sizes include that header.
struct WatchState {
  bool active = false;
  std::map<const void*, std::size_t> live;
  std::vector<HostHeapWatch::Request> requests;
  std::vector<void*> frees;
  std::vector<void*> bad_frees;
};
WatchState watch_state;

void* watch_take(void* p, std::size_t size) {
  // A failed request is not entered as live, though the caller has already logged it in requests.
  if (p != nullptr) watch_state.live[p] = size;
  return p;
}

void* watch_malloc(std::size_t size) {
  watch_state.requests.push_back({'m', size});
  return watch_take(std::malloc(size), size);
}

void* watch_calloc(std::size_t count, std::size_t size) {
  // Logged as one total, so a 5-byte host_mem_calloc shows up as kind 'c' with size 16.
  watch_state.requests.push_back({'c', count * size});
  return watch_take(std::calloc(count, size), count * size);
}

void watch_free(void* p) {
  // Logged before any test, so null and refused addresses appear in frees too.
  watch_state.frees.push_back(p);
  if (p == nullptr) return;
  auto it = watch_state.live.find(p);
  // An address freed twice also ends up here, because the first free erased its entry, unless the
  // heap has handed it out again since.
  if (it == watch_state.live.end()) {
    watch_state.bad_frees.push_back(p);
    return;
  }
  watch_state.live.erase(it);
  std::free(p);
}

}  // namespace

HostHeapWatch::HostHeapWatch() {
  // Must come before the reset below, which would otherwise wipe the bookkeeping of the watch
  // still running.
  if (watch_state.active) throw std::logic_error("test host: one heap watch at a time");
  watch_state = WatchState{};
  watch_state.active = true;
  const plat_host_heap_hooks hooks{watch_malloc, watch_calloc, watch_free};
  plat_host_heap_set_hooks(&hooks);
}

HostHeapWatch::~HostHeapWatch() {
  // The hooks come off before the leftovers are released and the state is reset, so no hooked call
  // works on a half-cleared state.
  plat_host_heap_set_hooks(nullptr);
  // What is still live came from the C library's heap: it goes back there.
  for (const auto& entry : watch_state.live) std::free(const_cast<void*>(entry.first));
  // Also lowers active, which lets the next watch be constructed. The logs are emptied, so they
  // have to be read while the watch exists.
  watch_state = WatchState{};
}

std::size_t HostHeapWatch::live() const { return watch_state.live.size(); }
const std::vector<HostHeapWatch::Request>& HostHeapWatch::requests() const { return watch_state.requests; }
const std::vector<void*>& HostHeapWatch::frees() const { return watch_state.frees; }
const std::vector<void*>& HostHeapWatch::bad_frees() const { return watch_state.bad_frees; }

// Expects the start of the allocation, not the usable block; a pointer 8 bytes further in finds no
// entry and yields 0. The size found includes the header and the rounding.
std::size_t HostHeapWatch::allocation_size(const void* allocation) const {
  auto it = watch_state.live.find(allocation);
  return it != watch_state.live.end() ? it->second : 0;
}

// Leaves live alone, so a test can drop the log of its setup and still have the blocks from that
// setup freed as known ones.
void HostHeapWatch::clear_log() {
  watch_state.requests.clear();
  watch_state.frees.clear();
  watch_state.bad_frees.clear();
}

// [SECTION] Trees

namespace {

// The Rec carries the requested size, not the rounded one. Throwing on failure spares the builders
// a null check.
Rec heap_rec(std::size_t size) {
  void* p = host_mem_calloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return Rec{static_cast<std::byte*>(p), size};
}

// Links the property before its value is set. That works because a Rec is only an address and a
// size, so later writes through the returned one reach the linked record.
Rec add_child(const Rec& group, char type, const std::string& name) {
  Rec prop = idp_new(type, name);
  idp_append(group, prop);
  return prop;
}

std::size_t array_element_size(char subtype) {
  switch (subtype) {
    case L::kIDP_DOUBLE:
    case L::kIDP_GROUP:  // pointers to the element groups
      return 8;
    default:
      return 4;  // ints and floats
  }
}

}  // namespace

Rec idp_new(char type, const std::string& name) {
  // The zeroed record supplies what is not set here: null links, null data and a len of 0.
  Rec prop = heap_rec(L::kIDPropertySize);
  prop.set<char>(L::kIDProperty_type, type);
  prop.set_text(L::kIDProperty_name, L::kIDProperty_name_size, name);
  return prop;
}

Rec idp_new_group(const std::string& name) { return idp_new(L::kIDP_GROUP, name); }

void idp_append(const Rec& group, const Rec& child) {
  Host::list_append(group, L::kIDProperty_data_group, child);
  // Counts on from the present len, which is why copy_content sets it to 0 before appending the
  // copies.
  group.set<int>(L::kIDProperty_len, group.get<int>(L::kIDProperty_len) + 1);
}

Rec idp_add_int(const Rec& group, const std::string& name, int value) {
  Rec prop = add_child(group, L::kIDP_INT, name);
  prop.set<int>(L::kIDProperty_data_val, value);
  return prop;
}

Rec idp_add_float(const Rec& group, const std::string& name, float value) {
  Rec prop = add_child(group, L::kIDP_FLOAT, name);
  prop.set<float>(L::kIDProperty_data_val, value);
  return prop;
}

Rec idp_add_double(const Rec& group, const std::string& name, double value) {
  Rec prop = add_child(group, L::kIDP_DOUBLE, name);
  prop.set<double>(L::kIDProperty_data_val, value);
  return prop;
}

Rec idp_add_string(const Rec& group, const std::string& name, const std::string& text) {
  Rec prop = add_child(group, L::kIDP_STRING, name);
  // For "abc" the block has 4 usable bytes, and len and totallen both become 4.
  Rec chars = heap_rec(text.size() + 1);
  std::memcpy(chars.p, text.c_str(), text.size() + 1);
  prop.set_ptr(L::kIDProperty_data_pointer, chars);
  prop.set<int>(L::kIDProperty_len, static_cast<int>(text.size() + 1));
  prop.set<int>(L::kIDProperty_totallen, static_cast<int>(text.size() + 1));
  return prop;
}

Rec idp_add_group(const Rec& group, const std::string& name) { return add_child(group, L::kIDP_GROUP, name); }

Rec idp_add_id(const Rec& group, const std::string& name, const Rec& id) {
  Rec prop = add_child(group, L::kIDP_ID, name);
  // Stores the address only. The data-block stays the caller's and must outlive the property,
  // since freeing the property writes to its user count.
  prop.set_ptr(L::kIDProperty_data_pointer, id);
  id.set<int>(L::kID_us, id.get<int>(L::kID_us) + 1);
  return prop;
}

Rec idp_add_int_array(const Rec& group, const std::string& name, const std::vector<int>& values) {
  Rec prop = add_child(group, L::kIDP_ARRAY, name);
  prop.set<char>(L::kIDProperty_subtype, L::kIDP_INT);
  // An empty vector still gets a block of its own, with 0 usable bytes, so the pointer is non-null
  // while len is 0.
  Rec items = heap_rec(values.size() * sizeof(int));
  if (!values.empty()) std::memcpy(items.p, values.data(), values.size() * sizeof(int));
  prop.set_ptr(L::kIDProperty_data_pointer, items);
  prop.set<int>(L::kIDProperty_len, static_cast<int>(values.size()));
  prop.set<int>(L::kIDProperty_totallen, static_cast<int>(values.size()));
  return prop;
}

Rec idp_add_group_array(const Rec& group, const std::string& name, int count,
                        std::vector<Rec>* r_elements) {
  Rec prop = add_child(group, L::kIDP_ARRAY, name);
  prop.set<char>(L::kIDProperty_subtype, L::kIDP_GROUP);
  // count must not be negative, as the cast would make it a huge size.
  Rec slots = heap_rec(static_cast<std::size_t>(count) * sizeof(void*));
  for (int i = 0; i < count; ++i) {
    Rec element = idp_new_group("");
    slots.set_ptr(static_cast<std::size_t>(i) * sizeof(void*), element);
    if (r_elements != nullptr) r_elements->push_back(element);
  }
  prop.set_ptr(L::kIDProperty_data_pointer, slots);
  prop.set<int>(L::kIDProperty_len, count);
  prop.set<int>(L::kIDProperty_totallen, count);
  return prop;
}

Rec idp_add_idparray(const Rec& group, const std::string& name, int count,
                     std::vector<Rec>* r_elements) {
  Rec prop = add_child(group, L::kIDP_IDPARRAY, name);
  Rec records = heap_rec(static_cast<std::size_t>(count) * L::kIDPropertySize);
  for (int i = 0; i < count; ++i) {
    // Each element is a view into the shared block, at i times the record size. It may be filled
    // or passed to host_free_content, but never to host_free_property, which would free an address
    // inside the block.
    Rec element{records.p + static_cast<std::size_t>(i) * L::kIDPropertySize, L::kIDPropertySize};
    element.set<char>(L::kIDProperty_type, L::kIDP_GROUP);
    if (r_elements != nullptr) r_elements->push_back(element);
  }
  prop.set_ptr(L::kIDProperty_data_pointer, records);
  prop.set<int>(L::kIDProperty_len, count);
  prop.set<int>(L::kIDProperty_totallen, count);
  return prop;
}

// Returns a snapshot, so a caller may free or relink the children while it goes through the
// result.
std::vector<Rec> idp_children(const Rec& group) {
  std::vector<Rec> out;
  for (void* p = group.get_ptr(L::kIDProperty_data_group + L::kListBase_first); p != nullptr;) {
    Rec child = idp_rec(p);
    out.push_back(child);
    p = child.get_ptr(L::kIDProperty_next);
  }
  return out;
}

std::string idp_name(const Rec& prop) { return prop.get_text(L::kIDProperty_name, L::kIDProperty_name_size); }

// [SECTION] Freeing as the host does

void host_free_content(const Rec& prop) {
  void* pointer = prop.get_ptr(L::kIDProperty_data_pointer);
  const int len = prop.get<int>(L::kIDProperty_len);
  switch (prop.get<char>(L::kIDProperty_type)) {
    case L::kIDP_STRING:
      host_mem_free(pointer);
      break;
    case L::kIDP_ARRAY:
      if (pointer != nullptr && prop.get<char>(L::kIDProperty_subtype) == L::kIDP_GROUP) {
        Rec slots{static_cast<std::byte*>(pointer), static_cast<std::size_t>(len) * sizeof(void*)};
        for (int i = 0; i < len; ++i) {
          void* element = slots.get_ptr(static_cast<std::size_t>(i) * sizeof(void*));
          // Elements of this kind sit in separate blocks, so each is freed as a whole before the
          // slot array that names it.
          if (element != nullptr) host_free_property(idp_rec(element));
        }
      }
      host_mem_free(pointer);
      break;
    case L::kIDP_GROUP:
      // The list is read in full before the first child is freed, so no next pointer is taken from
      // a freed record.
      for (const Rec& child : idp_children(prop)) host_free_property(child);
      break;
    case L::kIDP_ID:
      if (pointer != nullptr) {
        Rec id{static_cast<std::byte*>(pointer), L::kIDSize};
        id.set<int>(L::kID_us, id.get<int>(L::kID_us) - 1);
      }
      break;
    case L::kIDP_IDPARRAY:
      for (int i = 0; pointer != nullptr && i < len; ++i) {
        // Only the contents are freed for each record; the records share one block, which goes
        // back once after the loop.
        host_free_content(idp_rec(static_cast<std::byte*>(pointer) + static_cast<std::size_t>(i) * L::kIDPropertySize));
      }
      host_mem_free(pointer);
      break;
    default:
      break;
  }
}

// Does not unlink prop. If it still sits in a group's list, that group and its neighbours keep
// pointing at freed memory.
void host_free_property(const Rec& prop) {
  host_free_content(prop);
  host_mem_free(prop.p);
}

// [SECTION] Copies of real trees

namespace {

// dst holds a copy of a record's bytes: every block it points at is copied
// anew and its list is rebuilt from src's.
void copy_content(const Rec& dst) {
  void* pointer = dst.get_ptr(L::kIDProperty_data_pointer);
  const int len = dst.get<int>(L::kIDProperty_len);
  // A negative len counts as 0, so the cast cannot produce a huge size.
  const auto count = static_cast<std::size_t>(len > 0 ? len : 0);
  switch (dst.get<char>(L::kIDProperty_type)) {
    case L::kIDP_STRING:
    case L::kIDP_ARRAY: {
      if (pointer == nullptr) break;
      const bool groups = dst.get<char>(L::kIDProperty_type) == L::kIDP_ARRAY &&
                          dst.get<char>(L::kIDProperty_subtype) == L::kIDP_GROUP;
      const std::size_t unit = dst.get<char>(L::kIDProperty_type) == L::kIDP_STRING
                                   ? 1
                                   : array_element_size(dst.get<char>(L::kIDProperty_subtype));
      Rec copy = heap_rec(count * unit);
      if (groups) {
        for (std::size_t i = 0; i < count; ++i) {
          void* element = Rec{static_cast<std::byte*>(pointer), count * unit}.get_ptr(i * unit);
          // Null slots stay null, so the copy keeps the same positions as the source.
          copy.set_ptr(i * unit, element != nullptr ? idp_copy_tree(element).p : nullptr);
        }
      } else if (count > 0) {
        std::memcpy(copy.p, pointer, count * unit);
      }
      dst.set_ptr(L::kIDProperty_data_pointer, copy);
      // Only len elements were copied, so any spare capacity in the source is gone: with len 3 and
      // totallen 8, the copy has room for 3 and says 3.
      dst.set<int>(L::kIDProperty_totallen, len);
      break;
    }
    case L::kIDP_GROUP: {
      // At this point dst's list head still points at the source's children. They must be
      // collected before the list is cleared, and the appends then count len up from 0 again.
      std::vector<Rec> children = idp_children(dst);
      dst.clear_list(L::kIDProperty_data_group);
      dst.set<int>(L::kIDProperty_len, 0);
      for (const Rec& child : children) idp_append(dst, idp_copy_tree(child.p));
      break;
    }
    case L::kIDP_ID:
      if (pointer != nullptr) {
        Rec id{static_cast<std::byte*>(pointer), L::kIDSize};
        // The copy is one more reference to the same data-block, and freeing the copy takes this
        // user off again.
        id.set<int>(L::kID_us, id.get<int>(L::kID_us) + 1);
      }
      break;
    case L::kIDP_IDPARRAY: {
      if (pointer == nullptr) break;
      Rec records = heap_rec(count * L::kIDPropertySize);
      if (count > 0) std::memcpy(records.p, pointer, count * L::kIDPropertySize);
      for (std::size_t i = 0; i < count; ++i) {
        // The records already lie in the new block, so only what they point at still needs
        // copying; idp_copy_tree would put each in a block of its own.
        copy_content(Rec{records.p + i * L::kIDPropertySize, L::kIDPropertySize});
      }
      dst.set_ptr(L::kIDProperty_data_pointer, records);
      dst.set<int>(L::kIDProperty_totallen, len);
      break;
    }
    default:
      break;
  }
}

}  // namespace

Rec idp_copy_tree(const void* src) {
  Rec dst = heap_rec(L::kIDPropertySize);
  std::memcpy(dst.p, src, L::kIDPropertySize);
  // The copied bytes still hold the source's links, which would tie the copy to the source's
  // siblings.
  dst.set_ptr(L::kIDProperty_next, nullptr);
  dst.set_ptr(L::kIDProperty_prev, nullptr);
  copy_content(dst);
  return dst;
}

}  // namespace th
