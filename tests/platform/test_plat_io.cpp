// Console capture, message-box recording and the host heap hooks of the
// platform layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/plat_console.h"
#include "platform/plat_dialog.h"
#include "platform/plat_heap.h"
#include "platform/plat_text.h"
#include "tests/support/capture.h"

namespace {

TEST(PlatformConsole, CaptureSeparatesStreams) {
  // With UTF-8 selected, the one UTF-16 unit written below must arrive as the three bytes e4 b8
  // ad. The selection is global, so it is put back with zeros at the end.
  plat_select_code_pages(plat_cp_utf8, plat_cp_utf8);
  test_support::ConsoleCapture capture;
  EXPECT_EQ(plat_printf("%d-%s", 7, "x"), 3);
  plat_eprintf("err");
  plat_console_write_utf16(plat_stdout, u"\u4e2d");
  EXPECT_EQ(capture.out(), "7-x\xe4\xb8\xad");
  EXPECT_EQ(capture.err(), "err");
  plat_select_code_pages(0, 0);
}

TEST(PlatformConsole, LongFormattedTextIsWhole) {
  std::string long_text(5000, 'a');
  test_support::ConsoleCapture capture;
  // The return value counts the whole text, 5000 letters and the exclamation mark, so a fixed
  // buffer that cut it short would fail here.
  EXPECT_EQ(plat_printf("%s!", long_text.c_str()), 5001);
  EXPECT_EQ(capture.out(), long_text + "!");
}

TEST(PlatformDialog, MessageBoxIsRecordedAndReturnsOk) {
  test_support::MessageBoxLog log;
  test_support::ConsoleCapture capture;
  EXPECT_EQ(plat_message_box("body", "title", plat_mb_ok), plat_id_ok);
  EXPECT_EQ(plat_message_box(nullptr, nullptr, plat_mb_ok), plat_id_ok);
  auto boxes = log.boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "title");
  EXPECT_EQ(boxes[0].text, "body");
  // A null caption is recorded as an empty string, so the log can be compared without a null
  // check.
  EXPECT_EQ(boxes[1].caption, "");
}

// The hooks are plain function pointers and can't carry state, so what they see is kept at
// namespace scope. Both allocators append to the same list, calloc with its product: 1 times 20 is
// logged as 20.
std::vector<std::size_t> requested;
void* counting_malloc(std::size_t n) {
  requested.push_back(n);
  return std::malloc(n);
}
void* counting_calloc(std::size_t c, std::size_t n) {
  requested.push_back(c * n);
  return std::calloc(c, n);
}
int frees = 0;
void counting_free(void* p) {
  ++frees;
  std::free(p);
}

TEST(PlatformHeap, HooksSeeEveryRequestAndCanBeRemoved) {
  // The state outlives a test run, so it is cleared first to keep a repeated run from seeing old
  // entries.
  requested.clear();
  frees = 0;
  plat_host_heap_hooks hooks{counting_malloc, counting_calloc, counting_free};
  plat_host_heap_set_hooks(&hooks);
  void* a = plat_host_malloc(10);
  void* b = plat_host_calloc(1, 20);
  plat_host_free(a);
  plat_host_free(b);
  // After the hooks are removed, the 16 bytes requested next must not appear in the list, and
  // their free must not raise the count above 2.
  plat_host_heap_set_hooks(nullptr);
  void* c = plat_host_calloc(2, 8);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(c)[15], 0);
  plat_host_free(c);
  EXPECT_EQ(requested, (std::vector<std::size_t>{10, 20}));
  EXPECT_EQ(frees, 2);
}

}  // namespace

namespace {

// Host blocks come from the host's own C runtime (on Windows: ucrtbase.dll).
TEST(PlatformHeap, HostBlocksComeFromTheHostRuntime) {
  EXPECT_TRUE(plat_host_heap_is_host_runtime());
  void* block = plat_host_calloc(3, 16);
  ASSERT_NE(block, nullptr);
  plat_host_free(block);
}

}  // namespace
