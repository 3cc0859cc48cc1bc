// Reads and writes nothing of the host.
#include "BlenderLib/mesh/vertex_lists.h"

#include <algorithm>

namespace {

// The room a list gets when it first moves to the spill array.
constexpr std::size_t first_spill_capacity = 2 * vertex_list_inline_max;

}  // namespace

void VertexLists::reset(int n) {
  const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
  sizes_.resize(count);
  records_.resize(count);
  clear_lists();
}

void VertexLists::clear_lists() {
  std::fill(sizes_.begin(), sizes_.end(), std::uint8_t{0});
  spill_.clear();
}

void VertexLists::append_spilled(int v, int x) {
  VertexListRecord& r = records_[static_cast<std::size_t>(v)];
  std::uint8_t& size = sizes_[static_cast<std::size_t>(v)];
  if (size != vertex_list_spilled) {
    // Full in place: the list moves to the end of the spill array.
    const std::size_t start = spill_.size();
    spill_.resize(start + first_spill_capacity);
    std::copy(r.items, r.items + vertex_list_inline_max, spill_.begin() + static_cast<std::ptrdiff_t>(start));
    spill_[start + vertex_list_inline_max] = x;
    r.items[0] = static_cast<int>(start);
    r.items[1] = static_cast<int>(vertex_list_inline_max) + 1;
    r.items[2] = static_cast<int>(first_spill_capacity);
    size = vertex_list_spilled;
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
