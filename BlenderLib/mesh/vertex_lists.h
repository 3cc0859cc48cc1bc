// One int list per vertex, filled by appends in one pass and emptied as a
// whole, for the topology builds of mesh_topology.h.
//
// Each vertex has a size byte and a 16-byte record (aligned, four to a
// cache line) holding up to four items in place, the count of a vertex
// inside quads; a longer list moves to a spill array, the record then
// holding where. One record serves every read of a short list, and a build
// needs no counting pass: it clears the size bytes and appends.
//
// Reads and writes nothing of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct alignas(16) VertexListRecord {
  // The list; for a spilled list its start, size and capacity in the spill
  // array.
  int items[4];
};

inline constexpr std::uint32_t vertex_list_inline_max = 4;
// The size byte of a list in the spill array.
inline constexpr std::uint8_t vertex_list_spilled = 0xFF;

// For an inline list of s items, the lanes at or past s: -1 there, 0
// elsewhere. Or-ed into a record's four items (read as one vector) it
// blanks the lanes past the list.
struct alignas(16) VertexListUnusedLanes {
  int lanes[vertex_list_inline_max + 1][4];
};
inline constexpr VertexListUnusedLanes vertex_list_unused_lanes = [] {
  VertexListUnusedLanes t{};
  for (int s = 0; s <= static_cast<int>(vertex_list_inline_max); ++s) {
    for (int i = 0; i < 4; ++i) t.lanes[s][i] = i >= s ? -1 : 0;
  }
  return t;
}();

// The sizes, records and spill array of a VertexLists for reading in a hot
// loop: plain values, so that stores elsewhere (through byte pointers,
// which may alias anything) do not make the compiler reload them.
struct VertexListsView {
  const std::uint8_t* sizes = nullptr;
  const VertexListRecord* records = nullptr;
  const int* spill = nullptr;

  // The list of v (an index below the record count).
  std::span<const int> list(int v) const {
    const std::uint32_t size = sizes[v];
    if (size <= vertex_list_inline_max) return {records[v].items, size};
    return spilled_list(v);
  }
  std::span<const int> spilled_list(int v) const {
    const VertexListRecord& r = records[v];
    return {spill + r.items[0], static_cast<std::size_t>(r.items[1])};
  }
};

class VertexLists {
 public:
  // The appends of one build. Held by the caller as a local: the arrays
  // stay in registers across the stores of the appends (the module is
  // built without strict aliasing, so through the VertexLists itself every
  // store would make the compiler load them again).
  class Appender {
   public:
    // Appends x to the list of v (an index below the record count).
    void operator()(int v, int x) const {
      std::uint8_t* const size_at = sizes_ + v;
      const std::size_t size = *size_at;
      if (size < vertex_list_inline_max) [[likely]] {
        records_[v].items[size] = x;
        *size_at = static_cast<std::uint8_t>(size + 1);
        return;
      }
      owner_->append_spilled(v, x);
    }

   private:
    friend class VertexLists;
    Appender(VertexLists* owner, std::uint8_t* sizes, VertexListRecord* records)
        : owner_(owner), sizes_(sizes), records_(records) {}
    VertexLists* owner_;
    std::uint8_t* sizes_;
    VertexListRecord* records_;
  };

  // n records, every list empty; the storage is kept.
  void reset(int n);
  // Every list empty for a new build, whose appends the result makes; the
  // storage is kept. Inline, so that the appender is made in registers.
  Appender begin_build() {
    clear_lists();
    return Appender(this, sizes_.data(), records_.data());
  }
  std::span<const int> list(int v) const { return view().list(v); }
  VertexListsView view() const { return {sizes_.data(), records_.data(), spill_.data()}; }
  int record_count() const { return static_cast<int>(records_.size()); }

 private:
  void clear_lists();
  // The list of v is full in place or spilled already. Cold: the appends'
  // loops then keep their values in registers the call may clobber.
  [[gnu::cold]] void append_spilled(int v, int x);

  std::vector<std::uint8_t> sizes_;
  std::vector<VertexListRecord> records_;
  std::vector<int> spill_;
};
