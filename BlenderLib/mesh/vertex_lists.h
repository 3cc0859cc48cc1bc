// One int list per vertex, filled by appends in one pass and emptied as a
// whole, for the topology builds of mesh_topology.h.
//
// Each vertex has a 32-byte record (aligned, two to a cache line): a
// header and up to seven items in place; a longer list moves to a spill
// array, the record then holding where. One record serves every read of a
// short list, and a build needs neither a counting pass nor a reset pass:
// the header carries the stamp of the build that wrote it, so a record
// with an older stamp reads as empty, and starting a build only takes a
// new stamp.
//
// Reads and writes nothing of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct alignas(32) VertexListRecord {
  // stamp (high 24 bits) | size (low 8 bits); the size vertex_list_spilled
  // marks a list in the spill array.
  std::uint32_t header = 0;
  // The list; for a spilled list its start, size and capacity in the spill
  // array.
  int items[7] = {};
};

inline constexpr std::uint32_t vertex_list_inline_max = 7;
inline constexpr std::uint32_t vertex_list_spilled = 0xFF;

// The records, stamp and spill array of a VertexLists for reading in a hot
// loop: plain values, so that stores elsewhere (through byte pointers,
// which may alias anything) do not make the compiler reload them.
struct VertexListsView {
  const VertexListRecord* records = nullptr;
  const int* spill = nullptr;
  std::uint32_t stamp = 0;

  // The list of v (an index below the record count). An inline list of
  // this build is told by one subtraction: an older stamp or a spilled
  // list leaves more than the inline maximum.
  std::span<const int> list(int v) const {
    const VertexListRecord& r = records[v];
    const std::uint32_t size = r.header - stamp;
    if (size <= vertex_list_inline_max) return {r.items, size};
    return list_slow(r);
  }
  std::span<const int> list_slow(const VertexListRecord& r) const {
    if ((r.header & ~vertex_list_spilled) != stamp) return {};
    return {spill + r.items[0], static_cast<std::size_t>(r.items[1])};
  }
};

class VertexLists {
 public:
  // The appends of one build. Held by the caller as a local: the records
  // and the stamp stay in registers across the stores of the appends (the
  // module is built without strict aliasing, so through the VertexLists
  // itself every store would make the compiler load them again).
  class Appender {
   public:
    // Appends x to the list of v (an index below the record count).
    void operator()(int v, int x) const {
      VertexListRecord& r = records_[v];
      // An older stamp leaves more than any size: the list is empty.
      std::uint32_t size = r.header - stamp_;
      size = size > vertex_list_spilled ? 0 : size;
      if (size < vertex_list_inline_max) {
        r.items[size] = x;
        r.header = stamp_ | (size + 1);
        return;
      }
      owner_->append_spilled(r, size, x);
    }

   private:
    friend class VertexLists;
    Appender(VertexLists* owner, VertexListRecord* records, std::uint32_t stamp)
        : owner_(owner), records_(records), stamp_(stamp) {}
    VertexLists* owner_;
    VertexListRecord* records_;
    std::uint32_t stamp_;
  };

  // n records, every list empty; the storage is kept.
  void reset(int n);
  // Every list empty for a new build, whose appends the result makes; the
  // storage is kept. Inline, so that the appender is made in registers.
  Appender begin_build() {
    next_stamp();
    return Appender(this, records_.data(), stamp_);
  }
  std::span<const int> list(int v) const { return view().list(v); }
  VertexListsView view() const { return {records_.data(), spill_.data(), stamp_}; }
  int record_count() const { return static_cast<int>(records_.size()); }

 private:
  void next_stamp();
  // The list of r is full in place (size vertex_list_inline_max) or
  // spilled already.
  void append_spilled(VertexListRecord& r, std::uint32_t size, int x);

  std::vector<VertexListRecord> records_;
  std::vector<int> spill_;
  // The stamp of the lists being read, in the header's high bits; 0 is
  // never used, so zeroed records read as empty.
  std::uint32_t stamp_ = 1u << 8;
};
