/*
 * Copies draw sets into plain records whose lists are address triples over blocks on the C heap.
 * The copy-out functions take over counts and colours and pass the lists to list_triple_assign,
 * which gets room from triple_reserve and then copies the points bytewise. A list of rows nests
 * this: its outer block holds triples, and each row is assigned as a list of its own. The assigns
 * read the addresses already in the record, so it must be zeroed or hold an earlier copy.
 */
#include "KestoLib/画画/overlay_copy.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

template <class T>
T* triple_first(const ListTriple& list) {
  return static_cast<T*>(list.first);
}

// A null address counts as 0 bytes, so a zero-filled record reads as an empty list without
// capacity.
std::size_t triple_bytes(const void* from, const void* to) {
  if (from == nullptr || to == nullptr) return 0;
  return static_cast<std::size_t>(static_cast<const std::byte*>(to) - static_cast<const std::byte*>(from));
}

// Makes room for n elements: the storage is kept when it holds n, otherwise
// a new block replaces it, the first `keep` elements moved over bytewise
// (the elements are plain records). last is set to n elements.
void triple_reserve(ListTriple& list, std::size_t n, std::size_t elem_size, std::size_t keep) {
  // Room is judged by the storage, not by the current length: a list cut from 8 points to 3 still
  // has its 128 bytes and takes 8 again without allocating.
  if (list_triple_capacity(list, elem_size) < n) {
    auto* block = static_cast<std::byte*>(std::calloc(n, elem_size));
    if (block == nullptr) {
      // Out of memory: the record stays as it was, emptied.
      list.last = list.first;
      return;
    }
    // keep must not exceed the old length or n. For a list of rows the bytes moved are the row
    // triples, so the new block takes over the rows' storage and freeing the old block leaves it
    // alive.
    if (keep > 0) std::memcpy(block, list.first, keep * elem_size);
    std::free(list.first);
    list.first = block;
    list.end_of_storage = block + n * elem_size;
  }
  list.last = list.first == nullptr ? nullptr : static_cast<std::byte*>(list.first) + n * elem_size;
}

}  // namespace

std::size_t list_triple_size(const ListTriple& list, std::size_t elem_size) {
  return triple_bytes(list.first, list.last) / elem_size;
}

std::size_t list_triple_capacity(const ListTriple& list, std::size_t elem_size) {
  return triple_bytes(list.first, list.end_of_storage) / elem_size;
}

void list_triple_assign(ListTriple& r_list, const std::vector<卍Vector>& points) {
  const std::size_t n = points.size();
  triple_reserve(r_list, n, sizeof(卍Vector), 0);
  // A failed reserve shows only in the length, which is then 0 while n is not; copying anyway
  // would overrun the old storage.
  if (list_triple_size(r_list, sizeof(卍Vector)) != n) return;
  if (n > 0) std::memcpy(r_list.first, points.data(), n * sizeof(卍Vector));
}

// Going from 5 rows to 3 frees rows 3 and 4 (counted from 0) and keeps the outer block. Going from
// 2 to 5 in a block of 2 moves two triples (48 bytes) into a block of 120 bytes, and slots 2 to 4
// start empty.
void list_triple_assign(ListTriple& r_list, const std::vector<draw_row>& rows) {
  const std::size_t old_n = list_triple_size(r_list, sizeof(ListTriple));
  const std::size_t n = rows.size();
  // Rows beyond the new end give their storage back first.
  for (std::size_t i = n; i < old_n; ++i) list_triple_free(triple_first<ListTriple>(r_list)[i]);
  triple_reserve(r_list, n, sizeof(ListTriple), old_n < n ? old_n : n);
  if (list_triple_size(r_list, sizeof(ListTriple)) != n) return;
  ListTriple* target = triple_first<ListTriple>(r_list);
  for (std::size_t i = 0; i < n; ++i) {
    // Slots past the old end hold no storage yet (new blocks are zeroed,
    // kept blocks had theirs freed above).
    if (i >= old_n) target[i] = ListTriple{nullptr, nullptr, nullptr};
    list_triple_assign(target[i], rows[i]);
  }
}

void list_triple_free(ListTriple& r_list) {
  std::free(r_list.first);
  r_list = ListTriple{nullptr, nullptr, nullptr};
}

void list_triple_free_rows(ListTriple& r_list) {
  const std::size_t n = list_triple_size(r_list, sizeof(ListTriple));
  // Rows go first, because their addresses are stored in the outer block.
  for (std::size_t i = 0; i < n; ++i) list_triple_free(triple_first<ListTriple>(r_list)[i]);
  list_triple_free(r_list);
}

namespace {

void copy_colour(const 卍Vector& colour, float r_colour[4]) {
  r_colour[0] = colour.x;
  r_colour[1] = colour.y;
  r_colour[2] = colour.z;
  r_colour[3] = colour.w;
}

}  // namespace

// Lists are copied at full length whatever the counts say, so a set disabled with -1 still hands
// over its entries.
void point_draw_set_copy_out(const PointDrawSet& set, PointDrawSetCopy& r_copy) {
  r_copy.reserved = set.reserved;
  r_copy.capacity = set.capacity;
  r_copy.row_capacity = set.row_capacity;
  r_copy.used = set.used;
  r_copy.rows_used = set.rows_used;
  list_triple_assign(r_copy.points, set.points);
  list_triple_assign(r_copy.projected_points, set.projected_points);
  list_triple_assign(r_copy.row_screen_points, set.row_screen_points);
  list_triple_assign(r_copy.rows, set.rows);
  copy_colour(set.colour, r_copy.colour);
}

void line_draw_set_copy_out(const LineDrawSet& set, LineDrawSetCopy& r_copy) {
  r_copy.reserved = set.reserved;
  r_copy.polyline_capacity = set.polyline_capacity;
  r_copy.segment_capacity = set.segment_capacity;
  r_copy.polylines_used = set.polylines_used;
  r_copy.segments_used = set.segments_used;
  list_triple_assign(r_copy.V段序V4乛画, set.V段序V4乛画);
  list_triple_assign(r_copy.segments, set.segments);
  copy_colour(set.polyline_colour, r_copy.polyline_colour);
  copy_colour(set.segment_colour, r_copy.segment_colour);
}

void shape_draw_set_copy_out(const ShapeDrawSet& set, ShapeDrawSetCopy& r_copy) {
  r_copy.reserved = set.reserved;
  r_copy.capacity = set.capacity;
  r_copy.used = set.used;
  list_triple_assign(r_copy.entries, set.entries);
}
