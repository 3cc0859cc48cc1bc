// The test host's ID properties, laid out on the host's C heap the way
// Blender 2.80's default allocator lays out its blocks: the usable length,
// rounded up to a multiple of 4 with the two low (kind) bits clear, in the
// 8 bytes directly before the usable bytes; the allocation starts at that
// length field and goes back to the heap from there. Deleting such a tree
// is thus tested as the host would see it, and a tree the module built can
// be freed here as the host would free it.
//
// Blocks come from the platform layer's host heap (platform/plat_heap.h),
// the heap the module's allocator uses too. Layouts come from host_layout.h
// only; the module's record headers are never included.
//
// Index: [SECTION] Host allocator, [SECTION] Heap watch, [SECTION] Trees,
// [SECTION] Freeing as the host does, [SECTION] Copies of real trees
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/host/host.h"

namespace th {

// [SECTION] Host allocator
constexpr std::size_t kHostMemHeader = 8;
constexpr std::uint64_t kHostMemFlagMapped = 1;
constexpr std::uint64_t kHostMemFlagAligned = 2;

// len usable bytes (zeroed, or indeterminate); NULL when the heap gives none.
void* host_mem_calloc(std::size_t len);
void* host_mem_malloc(std::size_t len);
// Gives the allocation that starts 8 bytes before block back to the heap.
// NULL does nothing.
void host_mem_free(void* block);
std::uint64_t host_mem_length_field(const void* block);
void host_mem_set_length_field(void* block, std::uint64_t field);

// [SECTION] Heap watch
// While one exists, every host-heap call (the test host's and the
// module's) goes through it: it counts the blocks handed out and not yet
// returned, logs each request, and refuses to free an address it never
// handed out (recorded in bad_frees, nothing freed), which turns a
// misplaced free into a test failure instead of a corrupted heap. Blocks
// come from the C library's heap while it watches: everything made under
// a watch must be freed before it ends.
class HostHeapWatch {
 public:
  struct Request {
    char kind;  // 'm' malloc, 'c' calloc
    std::size_t size;
  };
  HostHeapWatch();
  ~HostHeapWatch();
  HostHeapWatch(const HostHeapWatch&) = delete;
  HostHeapWatch& operator=(const HostHeapWatch&) = delete;

  std::size_t live() const;
  const std::vector<Request>& requests() const;
  const std::vector<void*>& frees() const;      // every address handed to free
  const std::vector<void*>& bad_frees() const;  // addresses never handed out
  // The size of the live allocation that starts at allocation; 0 if none.
  std::size_t allocation_size(const void* allocation) const;
  void clear_log();
};

// [SECTION] Trees
// A zeroed property of that type and name on the host heap (not linked).
Rec idp_new(char type, const std::string& name);
Rec idp_new_group(const std::string& name);
// Links child at the end of group's data.group; len + 1.
void idp_append(const Rec& group, const Rec& child);

// Children appended to group (each returned).
Rec idp_add_int(const Rec& group, const std::string& name, int value);
Rec idp_add_float(const Rec& group, const std::string& name, float value);
Rec idp_add_double(const Rec& group, const std::string& name, double value);
// The text with its terminator in a block of its own; len and totallen
// count both.
Rec idp_add_string(const Rec& group, const std::string& name, const std::string& text);
Rec idp_add_group(const Rec& group, const std::string& name);
// An IDP_ID reference: the data-block gains a user, as the host counts.
Rec idp_add_id(const Rec& group, const std::string& name, const Rec& id);
// An IDP_ARRAY of ints (subtype IDP_INT), len = totallen = values.size().
Rec idp_add_int_array(const Rec& group, const std::string& name, const std::vector<int>& values);
// An IDP_ARRAY of groups (subtype IDP_GROUP): an array block of count
// pointers, each to an empty group (name "") in a block of its own.
Rec idp_add_group_array(const Rec& group, const std::string& name, int count,
                        std::vector<Rec>* r_elements);
// An IDP_IDPARRAY: count empty group records (name "") one after the other
// in one block, as Blender 2.80 stores them (the real files show it).
Rec idp_add_idparray(const Rec& group, const std::string& name, int count,
                     std::vector<Rec>* r_elements);

// The property record at addr (kIDPropertySize bytes), for reading.
inline Rec idp_rec(void* addr) { return Rec{static_cast<std::byte*>(addr), layout::kIDPropertySize}; }
// The children of a group, in list order.
std::vector<Rec> idp_children(const Rec& group);
std::string idp_name(const Rec& prop);

// [SECTION] Freeing as the host does
// What the property owns, then nothing else: texts and arrays, element
// groups, children; IDP_ID references lose a user. Every pointer is
// followed and freed as it stands, so a pointer the module left dangling
// shows up as a bad free (under a watch) or a double free (under ASan).
void host_free_content(const Rec& prop);
// The content, then the record itself.
void host_free_property(const Rec& prop);

// [SECTION] Copies of real trees
// A deep copy of the property tree at src (a record laid out by Blender,
// such as one read from a .blend file) into host-heap blocks; the copy is
// unlinked. IDP_ID references are kept and their data-blocks gain a user.
Rec idp_copy_tree(const void* src);

}  // namespace th
