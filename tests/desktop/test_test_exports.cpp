// The test exports: a text in and out, an int through, an int array made in
// the module and the block shared by every process that holds the module,
// with a canary behind every caller buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "BlenderLib/global/exports.h"
#include "BlenderLib/global/test_values.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "platform/plat_shared_block.h"
#include "platform/plat_test_system.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/capture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kCanary = '\x5a';
// Tells a child test the name of its parent's shared block (Linux).
constexpr const char* kSharedNameVariable = "TARNIX_TEST_SHARED_NAME";

// Each test lets go of the block first and names it for itself (Linux), so
// that no test meets the user's own block or another test's; on Windows the
// block is this program's shared section, and every test leaves it as
// loaded.
class TestExports : public testing::Test {
 protected:
  void SetUp() override {
    test_values_release();
    static int count = 0;
    name_ = "/tarnix64.test." + std::to_string(plat_process_id()) + "." + std::to_string(++count);
    plat_shared_block_set_name(name_.c_str());
  }
  void TearDown() override {
    test_values_release();
    plat_shared_block_set_name(nullptr);
  }
  std::string name_;
};

TEST_F(TestExports, NothingIsPublishedAtLoad) {
  test_support::ConsoleCapture capture;
  EXPECT_EQ(iGetData(), -1);
  EXPECT_EQ(pTestGetiS(3), nullptr);
  EXPECT_EQ(capture.out(), "");
  const SharedTestData& block = shared_test_data();
  EXPECT_EQ(block.count, -1);
  EXPECT_EQ(block.writer, 0u);
  EXPECT_EQ(block.values, nullptr);
  for (unsigned char b : block.reserved) EXPECT_EQ(b, 0);
}

struct NameCase {
  const char* name;
  std::string text;
  std::string kept;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameSlot : public TestExports, public testing::WithParamInterface<NameCase> {};

// The slot keeps at most 511 bytes and a terminator; GetNameS writes exactly
// the text it keeps and that terminator.
TEST_P(NameSlot, TextComesBackWithinTheSlot) {
  SetNameS("old text");
  SetNameS(GetParam().text.c_str());
  char out[module_name_capacity + 8];
  std::memset(out, kCanary, sizeof out);
  GetNameS(out);
  std::size_t n = GetParam().kept.size();
  EXPECT_EQ(std::string(out, n), GetParam().kept);
  EXPECT_EQ(out[n], '\0');
  for (std::size_t i = n + 1; i < sizeof out; ++i) ASSERT_EQ(out[i], kCanary) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NameSlot,
    testing::Values(NameCase{"ThreeLetters", "abc", "abc"}, NameCase{"Empty", "", ""},
                    NameCase{"Longest", std::string(511, 'l'), std::string(511, 'l')},
                    NameCase{"TooLong", std::string(600, 't'), std::string(511, 't')}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(TestExports, AsPointerPassesTheBits) {
  EXPECT_EQ(as_pointer(7), 7);
  EXPECT_EQ(as_pointer(0xFFFFFFFFu), -1);
  EXPECT_EQ(as_pointer(0x80000000u), INT32_MIN);
}

TEST_F(TestExports, DeltaTestWritesFourBytesAndItsTwoTexts) {
  char buf[8];
  std::memset(buf, kCanary, sizeof buf);
  Δtest(buf);
  EXPECT_EQ(std::string(buf, 4), std::string("VRM\0", 4));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(buf[i], kCanary);
  EXPECT_STREQ(idp_key_utf8, "test");
  EXPECT_STREQ(test_text_slot, "tarnix");
}

TEST_F(TestExports, ArrayIsPublishedAndPrinted) {
  TestSetiS(10);
  test_support::ConsoleCapture capture;
  EXPECT_EQ(iGetData(), 10);
  EXPECT_EQ(capture.out(), "= 0·= 1·= 2·= 3·= 4·= 5·= 6·= 7·= 8·= 9·");
  const SharedTestData& block = shared_test_data();
  EXPECT_EQ(block.writer, plat_process_id());
  std::int32_t* values = nullptr;
  {
    test_support::ConsoleCapture three;
    values = pTestGetiS(3);
    EXPECT_EQ(three.out(), "= 0·= 1·= 2·");
  }
  ASSERT_NE(values, nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(values[i], i);
  // Never past the array, whatever n asks.
  test_support::ConsoleCapture more;
  EXPECT_EQ(pTestGetiS(1000), values);
  EXPECT_EQ(more.out(), "= 0·= 1·= 2·= 3·= 4·= 5·= 6·= 7·= 8·= 9·");
  test_support::ConsoleCapture none;
  EXPECT_EQ(pTestGetiS(0), values);
  EXPECT_EQ(pTestGetiS(-1), values);
  EXPECT_EQ(none.out(), "");
}

// Each call frees the array of the one before (the sanitizer build would
// report a leak); n <= 0 withdraws it and fills nothing.
TEST_F(TestExports, EachCallReplacesTheArray) {
  for (int n : {4, 2, 7}) TestSetiS(n);
  EXPECT_EQ(shared_test_data().count, 7);
  for (int n : {0, -5}) {
    SCOPED_TRACE(n);
    TestSetiS(3);
    TestSetiS(n);
    test_support::ConsoleCapture capture;
    EXPECT_EQ(iGetData(), -1);
    EXPECT_EQ(pTestGetiS(3), nullptr);
    EXPECT_EQ(capture.out(), "");
  }
}

// [SECTION] Two processes

// The parent publishes 3 ints, the child sees the count but not the ints
// (their address means nothing in it) and publishes 5 of its own; the
// parent sees 5 the same way. When the child unloads, its array leaves the
// block with it.
TEST_F(TestExports, SharedBlockIsSeenByTwoProcesses) {
  test_support::ScratchDir dir(test_desktop::scratch_root(), "shared_exports");
  TestSetiS(3);
  plat_child* child = test_support::start_child_test(
      TARNIX_TESTS_PROGRAM, "DISABLED_SharedBlockChild.SeesTheParentsCountAndPublishesItsOwn",
      dir.path(), kSharedNameVariable, name_);
  ASSERT_NE(child, nullptr);
  bool ready = test_support::wait_for_file(dir.path() / "ready");
  if (ready) {
    test_support::ConsoleCapture capture;
    EXPECT_EQ(iGetData(), 5);
    EXPECT_EQ(pTestGetiS(5), nullptr);
    EXPECT_EQ(capture.out(), "");
  }
  test_support::touch_file(dir.path() / "go");
  EXPECT_EQ(plat_child_wait(child), 0);
  EXPECT_TRUE(ready);
  test_support::ConsoleCapture capture;
  EXPECT_EQ(iGetData(), -1);
  EXPECT_EQ(pTestGetiS(3), nullptr);
  EXPECT_EQ(capture.out(), "");
}

// The child of the test above (runs only when started by it).
TEST(DISABLED_SharedBlockChild, SeesTheParentsCountAndPublishesItsOwn) {
  const char* dir = std::getenv(test_support::child_dir_variable);
  if (dir == nullptr) GTEST_SKIP() << "started only by SharedBlockIsSeenByTwoProcesses";
  const char* name = std::getenv(kSharedNameVariable);
  plat_shared_block_set_name(name);
  {
    test_support::ConsoleCapture capture;
    EXPECT_EQ(iGetData(), 3);
    EXPECT_EQ(pTestGetiS(3), nullptr);
    EXPECT_EQ(capture.out(), "");
  }
  TestSetiS(5);
  test_support::touch_file(fs::path(dir) / "ready");
  EXPECT_TRUE(test_support::wait_for_file(fs::path(dir) / "go"));
  // As at unload: the array leaves the block, the block is let go.
  test_values_release();
}

// [SECTION] Another user's object

// Where the system names the shared-memory object of a name.
fs::path shm_file(const std::string& name) { return "/dev/shm" + name; }

// What another user wrote into the object: a count of 77 and no array of
// this process.
std::string foreign_content() {
  std::string bytes(sizeof(SharedTestData), 'h');
  bytes.replace(0, 4, std::string("\x4d\0\0\0", 4));
  return bytes;
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Another local user made the block's object first, open to everyone (as
// fs.protected_regular = 0 lets them), and holds its gate lock. The calls do
// not wait on it (a wait there never ends): they go on at once with this
// process's own copy, read only its own values, and leave the object as it
// was. The calls run in a child, ended after a few seconds if they hang.
TEST_F(TestExports, AnotherUsersObjectIsNeverWaitedOn) {
  if (test_desktop::on_windows) GTEST_SKIP() << "the Windows block is an image section";
  std::string reason;
  if (!plat_test_can_switch_ids(&reason)) GTEST_SKIP() << reason;
  std::error_code ec;
  if (!fs::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no /dev/shm";
  if ((fs::status("/dev/shm", ec).permissions() & fs::perms::others_write) == fs::perms::none) {
    GTEST_SKIP() << "other users cannot make objects in /dev/shm here";
  }
  struct Remove {
    fs::path object;
    ~Remove() {
      std::error_code ec;
      fs::remove(object, ec);
    }
  } remove{shm_file(name_)};
  test_support::ScratchDir dir(test_desktop::scratch_root(), "foreign_block");
  plat_child* owner = test_support::start_child_test(
      TARNIX_TESTS_PROGRAM, "DISABLED_SharedBlockChild.AnotherUserHoldsTheGate", dir.path(),
      kSharedNameVariable, name_);
  ASSERT_NE(owner, nullptr);
  bool held = test_support::wait_for_file(dir.path() / "held");
  if (held) {
    plat_child* caller = test_support::start_child_test(
        TARNIX_TESTS_PROGRAM, "DISABLED_SharedBlockChild.CallsUseTheirOwnCopy", dir.path(),
        kSharedNameVariable, name_);
    EXPECT_NE(caller, nullptr);
    EXPECT_TRUE(test_support::wait_for_file(dir.path() / "calling"));
    EXPECT_EQ(plat_child_wait_for(caller, 3000), 0)
        << "the calls waited on the other user's lock (" << plat_child_timed_out
        << ": ended after 3 s)";
    EXPECT_EQ(read_bytes(remove.object), foreign_content());
  }
  test_support::touch_file(dir.path() / "go");
  EXPECT_EQ(plat_child_wait(owner), 0);
  EXPECT_TRUE(held) << "the other user's object was not made";
}

// The other user of the test above: makes the object under its ids, mode
// 0666, and holds the gate (byte 0) until told to go.
TEST(DISABLED_SharedBlockChild, AnotherUserHoldsTheGate) {
  const char* dir = std::getenv(test_support::child_dir_variable);
  const char* name = std::getenv(kSharedNameVariable);
  if (dir == nullptr || name == nullptr) GTEST_SKIP() << "started only by AnotherUsersObjectIsNeverWaitedOn";
  fs::path object = shm_file(name);
  plat_test_ids own = plat_test_own_ids();
  ASSERT_TRUE(plat_test_set_effective_ids(plat_test_other_ids()));
  std::ofstream(object, std::ios::binary) << foreign_content();
  std::error_code ec;
  fs::permissions(object,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write,
                  ec);
  plat_test_lock* gate = plat_test_lock_byte(object.string().c_str(), 0);
  // Back to this test's own ids to write into the meeting folder.
  ASSERT_TRUE(plat_test_set_effective_ids(own));
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_NE(gate, nullptr);
  test_support::touch_file(fs::path(dir) / "held");
  EXPECT_TRUE(test_support::wait_for_file(fs::path(dir) / "go"));
  plat_test_unlock(gate);
}

// The calls of the test above, in a process of this test's user.
TEST(DISABLED_SharedBlockChild, CallsUseTheirOwnCopy) {
  const char* dir = std::getenv(test_support::child_dir_variable);
  const char* name = std::getenv(kSharedNameVariable);
  if (dir == nullptr || name == nullptr) GTEST_SKIP() << "started only by AnotherUsersObjectIsNeverWaitedOn";
  plat_shared_block_set_name(name);
  test_support::touch_file(fs::path(dir) / "calling");
  test_support::ConsoleCapture capture;
  EXPECT_EQ(iGetData(), -1);
  EXPECT_EQ(pTestGetiS(3), nullptr);
  TestSetiS(3);
  EXPECT_EQ(iGetData(), 3);
  EXPECT_NE(pTestGetiS(2), nullptr);
  EXPECT_EQ(capture.out(), "= 0·= 1·= 2·= 0·= 1·");
  test_values_release();
}

}  // namespace
