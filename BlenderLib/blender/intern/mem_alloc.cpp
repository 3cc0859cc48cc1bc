// Writes only the length field in front of the blocks it makes; reads the
// length field of the blocks it frees. No host record is touched.
#include "BlenderLib/blender/intern/mem_alloc.h"

#include <cstring>
#include <limits>

#include "platform/plat_console.h"
#include "platform/plat_heap.h"

namespace {

constexpr std::uint64_t mem_flag_mask = mem_flag_mapped | mem_flag_aligned;

// The largest length that can be rounded up to 4 and given its header
// without wrapping around.
constexpr std::uint64_t mem_max_len =
    static_cast<std::uint64_t>(std::numeric_limits<std::size_t>::max()) - mem_header_size - 3;

void* mem_block_from_allocation(void* allocation, std::uint64_t rounded) {
  if (allocation == nullptr) return nullptr;
  std::memcpy(allocation, &rounded, sizeof rounded);
  return static_cast<std::byte*>(allocation) + mem_header_size;
}

std::uint64_t mem_round_len(std::uint64_t len) { return (len + 3) & ~std::uint64_t{3}; }

}  // namespace

void* mem_malloc(std::uint64_t len, const char* /*tag*/) {
  if (len > mem_max_len) return nullptr;
  const std::uint64_t rounded = mem_round_len(len);
  return mem_block_from_allocation(plat_host_malloc(static_cast<std::size_t>(rounded + mem_header_size)),
                                   rounded);
}

void* mem_calloc(std::uint64_t len, const char* /*tag*/) {
  if (len > mem_max_len) return nullptr;
  const std::uint64_t rounded = mem_round_len(len);
  return mem_block_from_allocation(
      plat_host_calloc(1, static_cast<std::size_t>(rounded + mem_header_size)), rounded);
}

std::uint64_t mem_block_length_field(const void* block) {
  std::uint64_t field;
  std::memcpy(&field, static_cast<const std::byte*>(block) - mem_header_size, sizeof field);
  return field;
}

void mem_free(void* block) {
  if (block == nullptr) return;
  const std::uint64_t field = mem_block_length_field(block);
  if ((field & mem_flag_mask) != 0) {
    // An aligned block starts further back and a mapped one is not on the
    // heap at all: neither may go to free() from here.
    plat_printf("★★★mem_free: block %p has kind flags %u (1 mapped, 2 aligned); not freed\n", block,
                static_cast<unsigned>(field & mem_flag_mask));
    return;
  }
  plat_host_free(static_cast<std::byte*>(block) - mem_header_size);
}

constinit const MemEntryPoints mem_entry_points{mem_free, mem_calloc, mem_malloc};
