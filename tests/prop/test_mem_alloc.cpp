// The allocator for host data: the host's block layout (the rounded length
// in the 8 bytes before the block), what each request takes from the host
// heap, zeroed blocks, and blocks freed across the module/host boundary in
// both directions, and flagged blocks that must not be freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "BlenderLib/blender/intern/mem_alloc.h"
#include "tests/host/idprop_builder.h"
#include "tests/support/capture.h"

namespace {

struct SizeCase {
  const char* name;
  bool zeroed;
  std::uint64_t len;
  std::size_t heap_bytes;  // taken from the heap
  std::uint64_t stored;    // the length field
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class MemSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MemSizes, TakeLengthPlusHeaderAndStoreTheRoundedLength) {
  const SizeCase& c = GetParam();
  th::HostHeapWatch heap;
  void* block = c.zeroed ? mem_calloc(c.len, "test") : mem_malloc(c.len, "test");
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(heap.requests().size(), 1u);
  EXPECT_EQ(heap.requests()[0].kind, c.zeroed ? 'c' : 'm');
  EXPECT_EQ(heap.requests()[0].size, c.heap_bytes);
  // The block starts right after the length field of the allocation.
  EXPECT_EQ(heap.allocation_size(static_cast<std::byte*>(block) - 8), c.heap_bytes);
  EXPECT_EQ(mem_block_length_field(block), c.stored);
  EXPECT_EQ(th::host_mem_length_field(block), c.stored);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
  mem_free(block);
  EXPECT_EQ(heap.live(), 0u);
  EXPECT_TRUE(heap.bad_frees().empty());
}

INSTANTIATE_TEST_SUITE_P(Allocator, MemSizes,
                         ::testing::Values(SizeCase{"Malloc5", false, 5, 16, 8},
                                           SizeCase{"Malloc8", false, 8, 16, 8},
                                           SizeCase{"Malloc9", false, 9, 20, 12},
                                           SizeCase{"Calloc0", true, 0, 8, 0},
                                           SizeCase{"CallocIDProperty", true, 128, 136, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemAlloc, CallocZeroesEveryByteButTheLengthField) {
  th::HostHeapWatch heap;
  auto* block = static_cast<unsigned char*>(mem_calloc(37, "test"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(mem_block_length_field(block), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(block[i], 0) << "byte " << i;
  mem_free(block);
}

TEST(MemAlloc, FreeOfNullAsksNothingOfTheHeap) {
  th::HostHeapWatch heap;
  mem_free(nullptr);
  EXPECT_TRUE(heap.frees().empty());
}

TEST(MemAlloc, LengthsThatCannotBeHeadedGiveNullWithoutAHeapRequest) {
  th::HostHeapWatch heap;
  EXPECT_EQ(mem_malloc(std::numeric_limits<std::uint64_t>::max(), "test"), nullptr);
  EXPECT_EQ(mem_calloc(std::numeric_limits<std::uint64_t>::max() - 5, "test"), nullptr);
  EXPECT_TRUE(heap.requests().empty());
}

TEST(MemAlloc, EntryPointsAreTheThreeRoutines) {
  EXPECT_EQ(mem_entry_points.free, &mem_free);
  EXPECT_EQ(mem_entry_points.calloc, &mem_calloc);
  EXPECT_EQ(mem_entry_points.malloc, &mem_malloc);
}

// The host frees a block of ours by giving back the address 8 bytes before
// it, and we free the host's the same way: both must land on the start of
// the allocation. The watch refuses any other address; ASan checks the
// plain heap run below.
TEST(MemAlloc, BlocksCrossTheBoundaryInBothDirections) {
  {
    th::HostHeapWatch heap;
    void* ours = mem_calloc(128, "IDProperty int");
    void* theirs = th::host_mem_calloc(128);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mem_block_length_field(theirs), 128u);
    th::host_mem_free(ours);
    mem_free(theirs);
    EXPECT_EQ(heap.live(), 0u);
    EXPECT_TRUE(heap.bad_frees().empty());
  }
  void* ours = mem_malloc(9, "text");
  void* theirs = th::host_mem_malloc(9);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  th::host_mem_free(ours);
  mem_free(theirs);
}

struct FlagCase {
  const char* name;
  std::uint64_t flag;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class MemFlaggedBlocks : public ::testing::TestWithParam<FlagCase> {};

// A mapped or aligned block does not start at its length field: giving
// that address to the heap would corrupt it. It is reported and kept.
TEST_P(MemFlaggedBlocks, AreReportedAndNotFreed) {
  th::HostHeapWatch heap;
  void* block = th::host_mem_calloc(16);
  th::host_mem_set_length_field(block, 16 | GetParam().flag);
  test_support::ConsoleCapture capture;
  mem_free(block);
  EXPECT_NE(capture.out().find("not freed"), std::string::npos) << capture.out();
  EXPECT_EQ(heap.live(), 1u);
  EXPECT_TRUE(heap.frees().empty());
  th::host_mem_set_length_field(block, 16);
  th::host_mem_free(block);
}

INSTANTIATE_TEST_SUITE_P(Allocator, MemFlaggedBlocks,
                         ::testing::Values(FlagCase{"Mapped", th::kHostMemFlagMapped},
                                           FlagCase{"Aligned", th::kHostMemFlagAligned},
                                           FlagCase{"Both", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
