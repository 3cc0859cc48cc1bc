// 卍Bool2: build, lookup, copy and destruction.
#include "KestoLib/container/bool2.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "KestoLib/container/containers.h"
#include "KestoLib/module_init.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

// Stores a set of ints as runs of 0/1 bytes, one run for each cluster of nearby indices. A build
// sorts the input, removes duplicates, splits it into segments and copies each run into a malloc
// block; a lookup scans the segment ranges in increasing order and returns a pointer into the
// matching block or to a shared zero byte. maps, sizes, capacities and ranges are parallel vectors
// indexed by segment and must change together. The blocks are raw pointers, so copy, move and
// destruction handle their ownership explicitly.
std::vector<int> minus_one_row TARNIX_INIT_CORE = {-1};
constinit const std::uint8_t bool2_false_byte = 0;

namespace {

// Missing indices from which a gap ends a segment rather than costing bytes.
constexpr long long bool2_segment_gap = 20;

// A heap copy of prefix followed by suffix; NULL for no prefix.
char* bool2_name_copy(const char* prefix, const char* suffix) {
  if (prefix == nullptr) return nullptr;
  const std::size_t a = std::strlen(prefix);
  const std::size_t b = std::strlen(suffix);
  char* text = static_cast<char*>(std::malloc(a + b + 1));
  if (text == nullptr) return nullptr;
  std::memcpy(text, prefix, a);
  // The extra byte carries the suffix's terminator over. The text comes from malloc because
  // bool2_destroy releases it with free.
  std::memcpy(text + a, suffix, b + 1);
  return text;
}

void bool2_free_map(卍Bool2& a, std::size_t s) {
  // Only a positive capacity marks the block as owned. Clearing both fields lets the slot be
  // refilled or freed again without a double free.
  if (a.capacities[s] > 0) std::free(a.maps[s]);
  a.maps[s] = nullptr;
  a.capacities[s] = 0;
}

// The sorted unique indices split into segments: the rows [lowest, highest]
// and one byte run per segment.
void bool2_split_segments(const std::vector<int>& sorted, std::vector<std::vector<int>>& r_ranges,
                          std::deque<std::deque<std::uint8_t>>& r_runs) {
  r_ranges.push_back({sorted.front(), -1});
  push_empty_inner_deque(r_runs);
  // Kept in 64 bits: indices at both ends of the int range must not overflow.
  long long expected = sorted.front();
  int previous = sorted.front();
  for (const int x : sorted) {
    // The gap is the number of missing indices before x. For 3, 5, 30: at 5 expected is 4, so one
    // zero byte is written; at 30 expected is 6, and the gap of 24 starts a new segment. The
    // result is [3, 5] with bytes 1 0 1, and [30, 30] with byte 1.
    const long long gap = static_cast<long long>(x) - expected;
    if (gap >= bool2_segment_gap) {
      // The gap is measured before any zero byte is written, so a huge gap
      // costs nothing.
      r_ranges.back()[1] = previous;
      r_ranges.push_back({x, -1});
      push_empty_inner_deque(r_runs);
    } else if (gap > 0) {
      r_runs.back().insert(r_runs.back().end(), static_cast<std::size_t>(gap), std::uint8_t{0});
    }
    r_runs.back().push_back(1);
    expected = static_cast<long long>(x) + 1;
    previous = x;
  }
  r_ranges.back()[1] = sorted.back();
}

}  // namespace

卍Bool2::卍Bool2(const char* array_name) : name(bool2_name_copy(array_name, "")) {}

// The members already hold their defaults here, so the destroy step inside bool2_copy finds
// nothing to free.
卍Bool2::卍Bool2(const 卍Bool2& source) { bool2_copy(source, *this); }

卍Bool2& 卍Bool2::operator=(const 卍Bool2& source) {
  bool2_copy(source, *this);
  return *this;
}

卍Bool2::卍Bool2(卍Bool2&& source) noexcept
    : name(std::exchange(source.name, nullptr)),
      maps(std::move(source.maps)),
      sizes(std::move(source.sizes)),
      capacities(std::move(source.capacities)),
      ranges(std::move(source.ranges)),
      isize(std::exchange(source.isize, 0)),
      size一(std::exchange(source.size一, -1)),
      min(std::exchange(source.min, -1)),
      max(std::exchange(source.max, -1)),
      ready(std::exchange(source.ready, 0)) {
  // The maps now belong to the new object; an empty source vector keeps the source's destructor
  // from freeing them too.
  source.maps.clear();
  source.sizes.clear();
  source.capacities.clear();
  source.ranges.clear();
}

卍Bool2& 卍Bool2::operator=(卍Bool2&& source) noexcept {
  // Without this test, a self-move would free the very maps and name it is about to take.
  if (this == &source) return *this;
  // Assigning over maps would only drop the old raw pointers, so their blocks are freed first.
  bool2_destroy(*this);
  name = std::exchange(source.name, nullptr);
  maps = std::move(source.maps);
  sizes = std::move(source.sizes);
  capacities = std::move(source.capacities);
  ranges = std::move(source.ranges);
  source.maps.clear();
  source.sizes.clear();
  source.capacities.clear();
  source.ranges.clear();
  isize = std::exchange(source.isize, 0);
  size一 = std::exchange(source.size一, -1);
  min = std::exchange(source.min, -1);
  max = std::exchange(source.max, -1);
  ready = std::exchange(source.ready, 0);
  return *this;
}

卍Bool2::~卍Bool2() { bool2_destroy(*this); }

void bool2_build_from_vector(卍Bool2& a, const std::vector<int>& indices, const int& count) {
  if (indices.empty()) return;

  std::vector<int> sorted(indices);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  a.min = sorted.front();
  a.max = sorted.back();
  // size一 is the bound bool2_at checks against, so after a build without a count, lookups keep
  // using the earlier bound.
  if (count > 0) {
    a.isize = count;
    a.size一 = count - 1;
  }

  std::vector<std::vector<int>> work_ranges;
  std::deque<std::deque<std::uint8_t>> runs;
  bool2_split_segments(sorted, work_ranges, runs);
  const int segments = static_cast<int>(work_ranges.size());

  // Maps of segments an earlier build had beyond the new count are freed
  // before the vectors shrink; shrinking first would lose them.
  for (std::size_t s = static_cast<std::size_t>(segments); s < a.maps.size(); ++s) bool2_free_map(a, s);
  // Slots added here start as NULL with capacity 0, so the loop below allocates them; slots that
  // remain keep their blocks for reuse.
  resize_reserve(segments, a.maps);
  resize_reserve(segments, a.sizes);
  resize_reserve(segments, a.capacities);
  a.ranges.resize(static_cast<std::size_t>(segments), minus_one_row);

  for (std::size_t s = 0; s < static_cast<std::size_t>(segments); ++s) {
    const std::deque<std::uint8_t>& run = runs[s];
    const int length = static_cast<int>(run.size());
    // A block of 10 bytes serves a run of 4 unchanged: sizes becomes 4 and the capacity stays 10.
    // A run of 12 frees it and allocates exactly 12.
    if (a.capacities[s] < length) {
      bool2_free_map(a, s);
      a.maps[s] = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(length)));
      a.capacities[s] = length;
    }
    a.sizes[s] = length;
    a.ranges[s] = std::move(work_ranges[s]);
    std::uint8_t* map = a.maps[s];
    for (const std::uint8_t byte : run) *map++ = byte != 0 ? 1 : 0;
  }
  a.ready = 1;
}

void bool2_build_from_deque(卍Bool2& a, const std::deque<int>& indices, const int& count) {
  const std::vector<int> copied(indices.begin(), indices.end());
  bool2_build_from_vector(a, copied, count);
}

const std::uint8_t* bool2_at(const 卍Bool2& a, const int& i) {
  // This only reports. With no ranges either, the scan below finds nothing and the zero byte is
  // returned.
  if (a.maps.empty()) {
    plat_printf("★★卍Bool2未初始化 , name=%s,isize=%d,size一=%d\n", text_or_null(a.name), a.isize, a.size一);
  }
  if (i < 0) {
    plat_printf("★★★卍Bool2越界:ξ ＜ 0,ξ = %d · name=%s,isize=%d,size一=%d\n", i, text_or_null(a.name), a.isize,
                a.size一);
    return &bool2_false_byte;
  }
  // When size一 is 0 or -1 this check is skipped, and an index above the last range falls through
  // to the zero byte without a message.
  if (a.size一 > 0 && i > a.size一) {
    plat_printf("★★★卍Bool2越界:size一>0,ξ = %d  ·isize= %d · name=%s\n", i, a.isize, text_or_null(a.name));
    return &bool2_false_byte;
  }
  for (std::size_t s = 0; s < a.ranges.size(); ++s) {
    const std::vector<int>& range = a.ranges[s];
    // Ranges increase, so the first one ending at or after i decides. With [3, 5] and [30, 30],
    // index 10 passes the first and lies below the second, so it is absent; index 4 gives byte 1
    // of the first map, which is 0 if 4 was not in the input.
    if (range[1] < i) continue;
    if (i < range[0]) return &bool2_false_byte;
    return a.maps[s] + (i - range[0]);
  }
  return &bool2_false_byte;
}

void bool2_copy(const 卍Bool2& source, 卍Bool2& r_copy) {
  // Destroying r_copy would otherwise wipe the source before it is read.
  if (&source == &r_copy) return;
  bool2_destroy(r_copy);
  // A source named "a" gives "acopy", and copying that gives "acopycopy"; an unnamed source gives
  // an unnamed copy.
  r_copy.name = bool2_name_copy(source.name, "copy");
  const std::size_t segments = source.maps.size();
  r_copy.maps.resize(segments, nullptr);
  r_copy.capacities.resize(segments, 0);
  for (std::size_t s = 0; s < segments; ++s) {
    const int size = source.sizes[s];
    if (size <= 0) continue;
    r_copy.maps[s] = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
    std::memcpy(r_copy.maps[s], source.maps[s], static_cast<std::size_t>(size));
    r_copy.capacities[s] = size;
  }
  r_copy.sizes = source.sizes;
  r_copy.ranges = source.ranges;
  r_copy.isize = source.isize;
  r_copy.size一 = source.size一;
  r_copy.min = source.min;
  r_copy.max = source.max;
  r_copy.ready = source.ready;
}

void bool2_destroy(卍Bool2& a) {
  // Must run before the vectors are emptied, because bool2_free_map needs both the pointer and the
  // capacity of each segment. isize, size一, min and max are not reset here.
  for (std::size_t s = 0; s < a.maps.size(); ++s) bool2_free_map(a, s);
  std::free(a.name);
  a.name = nullptr;
  a.ready = 0;
  a.maps = {};
  a.sizes = {};
  a.capacities = {};
  a.ranges = {};
}
