// The host's block allocator, for memory that becomes host data (ID
// properties and their texts and arrays) or that the module frees on the
// host's behalf.
//
// Blocks are laid out as the host's default allocator lays them out, so
// that either side can free what the other made: the 8 bytes directly
// before the usable bytes hold the usable length, rounded up to a multiple
// of 4; its two low bits are kind flags (1 a mapped block, 2 an aligned
// block), always clear in a block made here. A block is one allocation of
// the host's C heap (plat_host_malloc / plat_host_calloc) that starts at
// that length field, and it is given back to the host's C heap from there.
//
// Reads and writes no host record; touches only the blocks it is given.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes in front of every block: the length field.
inline constexpr std::size_t mem_header_size = 8;
// Kind flags in the length field's two low bits.
inline constexpr std::uint64_t mem_flag_mapped = 1;
inline constexpr std::uint64_t mem_flag_aligned = 2;

// A block of len usable bytes whose content is indeterminate.
// Inputs:
//   len  usable bytes wanted; rounded up to a multiple of 4
//   tag  names the allocation for diagnostics; not stored, may be NULL
// Result: the address of the first usable byte (8-byte aligned), or NULL
// when the heap gives nothing or len is too large to round and head.
void* mem_malloc(std::uint64_t len, const char* tag);

// As mem_malloc, the whole allocation zeroed but for the length field.
void* mem_calloc(std::uint64_t len, const char* tag);

// Gives a block back to the host's C heap: the allocation that starts at
// the length field. NULL does nothing. A block whose length field carries a
// kind flag was not made by a plain allocation (neither here nor by the
// host's allocator for an ID property): it is reported on the console and
// left alone rather than handed to the wrong release routine.
//   block  an address from mem_malloc / mem_calloc or the host's allocator
void mem_free(void* block);

// The usable length recorded for a block, flags included.
std::uint64_t mem_block_length_field(const void* block);

// The routines through which the ID-property code reaches the allocator;
// fixed at load.
struct MemEntryPoints {
  void (*free)(void* block);
  void* (*calloc)(std::uint64_t len, const char* tag);
  void* (*malloc)(std::uint64_t len, const char* tag);
};
extern const MemEntryPoints mem_entry_points;
