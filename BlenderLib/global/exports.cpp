// The test exports. They touch no host data.
#include "BlenderLib/global/exports.h"

#include "BlenderLib/global/test_values.h"

// Keeps at most 511 bytes of text (a longer one is cut) and a terminator.
TARNIX_EXPORT void SetNameS(const char* text) { name_slot_set(text); }

// out has room for the slot's text and its terminator (512 bytes serve).
TARNIX_EXPORT void GetNameS(char* out) { name_slot_get(out); }

// Makes the array 0 .. n - 1 and publishes it in the shared block; the
// previous one is freed.
TARNIX_EXPORT void TestSetiS(int n) { test_array_publish(n); }

TARNIX_EXPORT std::int32_t as_pointer(std::uint32_t x) { return static_cast<std::int32_t>(x); }

// The shared block's count (-1 as loaded), after printing its ints when
// they are this process's own.
TARNIX_EXPORT int iGetData() {
  int count = shared_test_data().count;
  shared_values_print(count);
  return count;
}

// Prints the first n of the shared block's ints when they are this
// process's own; their address then, else NULL.
TARNIX_EXPORT std::int32_t* pTestGetiS(int n) { return shared_values_print(n); }

// buf has room for 4 bytes.
TARNIX_EXPORT void Δtest(char* buf) { test_texts_write(buf); }
