/*
 * Keeps the state behind the test exports: text buffers in the module, one heap array of ints and
 * a small block shared between processes. Publishing frees the old array, makes a new one and
 * writes its address, count and process id into the block; printing reads the ints back once the
 * block proves to name this process's live array. The array is withdrawn from the block before it
 * is freed.
 */
#include "BlenderLib/global/test_values.h"

#include <cstdlib>
#include <cstring>

#include "BlenderLib/prop/idprop_lookup.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"
#include "platform/plat_shared_block.h"

constinit char module_name_slot[module_name_capacity] = {};
constinit char test_text_slot[test_text_capacity] = {};

namespace {

// The block's content at load: on Windows the shared section itself.
PLAT_SHARED_SECTION("CLIB_sha") SharedTestData shared_test_data_image = {-1, 0, nullptr, {}};

// The array the module made, freed at the next publish and at unload.
struct TestArray {
  std::int32_t* values = nullptr;
  int count = 0;
  ~TestArray() { test_values_release(); }
};
constinit TestArray test_array{};

// The address alone proves nothing: another process can hold its own array at the same number, so
// the process id must match too.
bool block_holds_own_array(const SharedTestData& block) {
  return test_array.values != nullptr && block.values == test_array.values &&
         block.writer == plat_process_id();
}

void withdraw_array() {
  if (test_array.values == nullptr) return;
  SharedTestData& block = shared_test_data();
  // A block that another process has written since is left alone; then just the array is freed.
  if (block_holds_own_array(block)) {
    block.count = -1;
    block.values = nullptr;
    block.writer = 0;
  }
  std::free(test_array.values);
  test_array.values = nullptr;
  test_array.count = 0;
}

}  // namespace

SharedTestData& shared_test_data() {
  return *static_cast<SharedTestData*>(
      plat_shared_block_attach(&shared_test_data_image, sizeof shared_test_data_image));
}

void name_slot_set(const char* text) {
  std::size_t length = bounded_length(text, module_name_capacity - 1);
  std::memcpy(module_name_slot, text, length);
  module_name_slot[length] = '\0';
}

void name_slot_get(char* r_text) {
  std::memcpy(r_text, module_name_slot, std::strlen(module_name_slot) + 1);
}

void test_array_publish(int n) {
  // Comes before the test of n, so n = 0 simply drops the old array.
  withdraw_array();
  if (n <= 0) return;
  auto* values = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * n));
  if (values == nullptr) return;
  for (int i = 0; i < n; ++i) values[i] = i;
  test_array.values = values;
  test_array.count = n;
  SharedTestData& block = shared_test_data();
  block.values = values;
  block.writer = plat_process_id();
  block.count = n;
}

std::int32_t* shared_values_print(int n) {
  const SharedTestData& block = shared_test_data();
  if (!block_holds_own_array(block)) return nullptr;
  // With an array of 3 ints, n = 5 prints 0, 1, 2; a negative n prints nothing but still returns
  // the address.
  int shown = n < test_array.count ? n : test_array.count;
  for (int i = 0; i < shown; ++i) plat_printf("= %d·", block.values[i]);
  return block.values;
}

void test_values_release() {
  // Withdrawing writes through the block, so it comes before the detach.
  withdraw_array();
  plat_shared_block_detach();
}

void test_texts_write(char* r_buf) {
  std::memcpy(r_buf, "VRM", 4);
  std::memcpy(idp_key_utf8, "test", 5);
  std::memcpy(test_text_slot, "tarnix", 7);
}
