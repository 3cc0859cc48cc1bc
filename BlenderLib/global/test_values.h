// The values of the test exports: a text slot, an int array made in the
// module, and the small block of data shared by every process that holds
// the module. Nothing here touches host data.
//
// The block keeps its layout (a count, and at offset 8 the address of that
// many ints), but an address is only meaningful in the process that wrote
// it: the writer also stores its process id at offset 4 (reserved, 0 at
// load), and a process reads the ints only when the block names itself as
// writer and its own live array. Another process sees the count alone.
#pragma once

#include <cstddef>
#include <cstdint>

// The module's name slot: written by SetNameS alone, read by GetNameS alone.
inline constexpr std::size_t module_name_capacity = 512;
extern char module_name_slot[module_name_capacity];

// Filled by Δtest; nothing reads it.
inline constexpr std::size_t test_text_capacity = 7;
extern char test_text_slot[test_text_capacity];

// The shared block, 32 bytes.
struct SharedTestData {
  std::int32_t count;    // ints at values; -1 at load
  std::uint32_t writer;  // the process that wrote values; 0 at load
  std::int32_t* values;  // valid only in the writer
  unsigned char reserved[16];
};
static_assert(sizeof(SharedTestData) == 32 && offsetof(SharedTestData, values) == 8);

// The block (attached at first use).
SharedTestData& shared_test_data();

// Copies text into the name slot, cut to 511 bytes and a terminator.
void name_slot_set(const char* text);
// Copies the slot's text and its terminator into r_text (room for 512 bytes).
void name_slot_get(char* r_text);

// Frees the module's int array (withdrawing it from the block when it is
// there), then, for n > 0, makes a new one holding 0 .. n - 1 and publishes
// it: the block's count n, values its address, writer this process. An
// allocation that fails leaves no array and the block withdrawn.
void test_array_publish(int n);

// Prints "= %d·" for each of the first n ints at the block's values, when
// they are this process's own (at most as many as the array holds); prints
// nothing for n <= 0.
// Result: values when they are this process's own, else NULL.
std::int32_t* shared_values_print(int n);

// Frees the array (withdrawing it from the block) and lets go of the block,
// as at unload.
void test_values_release();

// Writes "VRM" and a NUL into r_buf (4 bytes), "test" into idp_key_utf8 and
// "tarnix" into test_text_slot.
void test_texts_write(char* r_buf);
