// Reads and writes nothing of the host.
#include "BlenderLib/mesh/vertex_lists.h"

#include <algorithm>

namespace {

constexpr std::uint32_t stamp_step = 1u << 8;
constexpr std::uint32_t stamp_last = ~vertex_list_spilled;
constexpr int first_spill_capacity = 16;

}  // namespace

void VertexLists::reset(int n) {
  records_.resize(static_cast<std::size_t>(std::max(n, 0)));
  next_stamp();
}

void VertexLists::next_stamp() {
  spill_.clear();
  if (stamp_ == stamp_last) {
    // Every stamp was used: clear the headers and start again, so that no
    // old record can carry the new stamp.
    for (VertexListRecord& r : records_) r.header = 0;
    stamp_ = stamp_step;
  } else {
    stamp_ += stamp_step;
  }
}

void VertexLists::append_spilled(VertexListRecord& r, std::uint32_t size, int x) {
  if (size == vertex_list_inline_max) {
    // Full in place: the list moves to the end of the spill array.
    const std::size_t start = spill_.size();
    spill_.resize(start + first_spill_capacity);
    std::copy(r.items, r.items + vertex_list_inline_max, spill_.begin() + static_cast<std::ptrdiff_t>(start));
    spill_[start + vertex_list_inline_max] = x;
    r.items[0] = static_cast<int>(start);
    r.items[1] = static_cast<int>(vertex_list_inline_max) + 1;
    r.items[2] = first_spill_capacity;
    r.header = stamp_ | vertex_list_spilled;
    return;
  }
  std::size_t start = static_cast<std::size_t>(r.items[0]);
  const std::size_t used = static_cast<std::size_t>(r.items[1]);
  std::size_t capacity = static_cast<std::size_t>(r.items[2]);
  if (used == capacity) {
    // Full: moved to the end with twice the room (the old room is left
    // unused until the next build).
    const std::size_t moved = spill_.size();
    spill_.resize(moved + 2 * capacity);
    std::copy_n(spill_.begin() + static_cast<std::ptrdiff_t>(start), used,
                spill_.begin() + static_cast<std::ptrdiff_t>(moved));
    start = moved;
    capacity *= 2;
    r.items[0] = static_cast<int>(start);
    r.items[2] = static_cast<int>(capacity);
  }
  spill_[start + used] = x;
  r.items[1] = static_cast<int>(used + 1);
}
