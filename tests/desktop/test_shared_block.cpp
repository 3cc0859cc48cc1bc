// The shared block of the platform layer on Linux: one copy for the
// processes that hold it, private to the user, given its first content by
// the first holder and removed by the last, also when a holder ended without
// letting go. (On Windows the block is the image section itself; the load
// tests see it shared between two processes.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/plat_shared_block.h"
#include "tests/desktop/desktop_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_desktop::on_windows;

constexpr const char* kNameVariable = "TARNIX_TEST_SHARED_NAME";
constexpr std::size_t kSize = 32;

// The content at load: 'i' throughout.
struct Image {
  unsigned char bytes[kSize];
  Image() { std::memset(bytes, 'i', kSize); }
};

std::string shm_file(const std::string& name) { return "/dev/shm" + name; }

class SharedBlock : public testing::Test {
 protected:
  void SetUp() override {
    if (on_windows) GTEST_SKIP() << "the Windows block is an image section (see the load tests)";
    plat_shared_block_detach();
    static int count = 0;
    name_ = "/tarnix64.plat." + std::to_string(plat_process_id()) + "." + std::to_string(++count);
    plat_shared_block_set_name(name_.c_str());
  }
  void TearDown() override {
    plat_shared_block_detach();
    plat_shared_block_set_name(nullptr);
    std::error_code ec;
    fs::remove(shm_file(name_), ec);
  }
  unsigned char* attach() {
    return static_cast<unsigned char*>(plat_shared_block_attach(image_.bytes, kSize));
  }
  // Runs the child test, which attaches and writes `letter` at `at`, then
  // ends without letting go; what it saw at byte 0 comes back.
  std::string run_child(char letter, int at) {
    test_support::ScratchDir dir(test_desktop::scratch_root(), "shared_block");
    std::string what_text = std::string(1, letter) + std::to_string(at);
    test_support::EnvScope what("TARNIX_TEST_SHARED_WRITE", what_text);
    plat_child* child = test_support::start_child_test(
        TARNIX_TESTS_PROGRAM, "DISABLED_SharedBlockChild.AttachWriteAndEnd", dir.path(),
        kNameVariable, name_);
    EXPECT_NE(child, nullptr);
    EXPECT_EQ(plat_child_wait(child), 0);
    std::ifstream seen(dir.path() / "seen");
    std::string s;
    std::getline(seen, s);
    return s;
  }

  std::string name_;
  Image image_;
};

TEST_F(SharedBlock, ObjectIsPrivateToTheUser) {
  unsigned char* block = attach();
  ASSERT_NE(block, image_.bytes) << "no shared memory";
  EXPECT_EQ(std::memcmp(block, image_.bytes, kSize), 0) << "the first holder gives the content";
  std::error_code ec;
  fs::perms p = fs::status(shm_file(name_), ec).permissions();
  if (ec) GTEST_SKIP() << "shared memory is not under /dev/shm";
  EXPECT_EQ(p, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(attach(), block) << "one block until let go";
}

// An object of that name readable by others is not used: the block is then
// this process's own.
TEST_F(SharedBlock, ObjectOpenToOthersIsRefused) {
  std::error_code ec;
  if (!fs::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no /dev/shm";
  std::ofstream(shm_file(name_)) << std::string(kSize, 'x');
  fs::permissions(shm_file(name_), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(attach(), image_.bytes);
}

// The child's write outlives it while this process holds the block; when
// the last holder lets go the object goes, and the next holder starts from
// the image. A holder that ended without letting go (the second child)
// holds nothing: the next one, alone, starts from the image too.
TEST_F(SharedBlock, LastHolderRemovesItAndTheNextStartsFresh) {
  unsigned char* block = attach();
  ASSERT_NE(block, image_.bytes);
  block[0] = 'p';
  EXPECT_EQ(run_child('c', 1), "p");
  EXPECT_EQ(block[1], 'c');
  plat_shared_block_detach();
  std::error_code ec;
  EXPECT_FALSE(fs::exists(shm_file(name_), ec)) << "the last holder removes the object";

  EXPECT_EQ(run_child('x', 2), "i") << "a fresh object after all let go";
  block = attach();
  ASSERT_NE(block, image_.bytes);
  EXPECT_EQ(std::memcmp(block, image_.bytes, kSize), 0) << "the ended child holds it no longer";
}

// The child of the tests above (runs only when started by one).
TEST(DISABLED_SharedBlockChild, AttachWriteAndEnd) {
  const char* dir = std::getenv(test_support::child_dir_variable);
  const char* what = std::getenv("TARNIX_TEST_SHARED_WRITE");
  if (dir == nullptr || what == nullptr) GTEST_SKIP() << "started only by the SharedBlock tests";
  plat_shared_block_set_name(std::getenv(kNameVariable));
  Image image;
  auto* block = static_cast<unsigned char*>(plat_shared_block_attach(image.bytes, kSize));
  std::ofstream(fs::path(dir) / "seen") << static_cast<char>(block[0]) << "\n";
  block[std::atoi(what + 1)] = static_cast<unsigned char>(what[0]);
  // Ends as a process that never let go: neither detach nor destructors.
  std::_Exit(block == image.bytes ? 1 : 0);
}

}  // namespace
