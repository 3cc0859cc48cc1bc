// The DLL's shared section: the test exports of two processes that load the
// DLL see one block. (On Linux the block is one per user, shared with
// whatever else of the user holds the library; tarnix_tests checks it
// between processes under a name of its own.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/plat_loader.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

using get_data_fn = int (*)();
using get_values_fn = std::int32_t* (*)(int);
using set_values_fn = void (*)(int);

// The three exports of the block, from the DLL loaded by file name.
struct BlockExports {
  plat_library* library = plat_library_open(TARNIX_LIBRARY_PATH);
  get_data_fn get_data = nullptr;
  get_values_fn get_values = nullptr;
  set_values_fn set_values = nullptr;
  BlockExports() {
    if (library == nullptr) return;
    get_data = reinterpret_cast<get_data_fn>(plat_library_symbol(library, "iGetData"));
    get_values = reinterpret_cast<get_values_fn>(plat_library_symbol(library, "pTestGetiS"));
    set_values = reinterpret_cast<set_values_fn>(plat_library_symbol(library, "TestSetiS"));
  }
  bool ok() const { return get_data != nullptr && get_values != nullptr && set_values != nullptr; }
  ~BlockExports() {
    if (library != nullptr) plat_library_close(library);
  }
};

TEST(SharedSection, TwoProcessesSeeOneBlockAndItStartsAgainAfterBoth) {
  if (!TARNIX_TEST_WINDOWS) GTEST_SKIP() << "the section is the Windows DLL's";
  test_support::ScratchDir dir(TARNIX_TEST_SCRATCH, "shared_section");
  {
    BlockExports dll;
    ASSERT_TRUE(dll.ok()) << plat_library_error();
    EXPECT_EQ(dll.get_data(), -1) << "as loaded";
    dll.set_values(3);
    plat_child* child = test_support::start_child_test(
        TARNIX_LOAD_TESTS_PROGRAM, "DISABLED_SharedSectionChild.SeesThreeAndPublishesFive",
        dir.path());
    ASSERT_NE(child, nullptr);
    bool ready = test_support::wait_for_file(dir.path() / "ready");
    if (ready) {
      EXPECT_EQ(dll.get_data(), 5) << "the child's count";
      EXPECT_EQ(dll.get_values(5), nullptr) << "the child's address is no address here";
    }
    test_support::touch_file(dir.path() / "go");
    EXPECT_EQ(plat_child_wait(child), 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(dll.get_data(), -1) << "the child's array left with it";
    dll.set_values(4);
  }
  // No process holds the DLL now: the next one that loads it sees the
  // section as loaded.
  plat_child* fresh = test_support::start_child_test(
      TARNIX_LOAD_TESTS_PROGRAM, "DISABLED_SharedSectionChild.SeesTheSectionAsLoaded", dir.path());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(plat_child_wait(fresh), 0);
}

// The children of the test above (run only when started by it).
TEST(DISABLED_SharedSectionChild, SeesThreeAndPublishesFive) {
  const char* dir = std::getenv(test_support::child_dir_variable);
  if (dir == nullptr) GTEST_SKIP() << "started only by the SharedSection test";
  BlockExports dll;
  ASSERT_TRUE(dll.ok());
  EXPECT_EQ(dll.get_data(), 3);
  EXPECT_EQ(dll.get_values(3), nullptr);
  dll.set_values(5);
  test_support::touch_file(fs::path(dir) / "ready");
  EXPECT_TRUE(test_support::wait_for_file(fs::path(dir) / "go"));
}

TEST(DISABLED_SharedSectionChild, SeesTheSectionAsLoaded) {
  if (std::getenv(test_support::child_dir_variable) == nullptr) GTEST_SKIP();
  BlockExports dll;
  ASSERT_TRUE(dll.ok());
  EXPECT_EQ(dll.get_data(), -1);
  EXPECT_EQ(dll.get_values(3), nullptr);
}

}  // namespace
