/*
 * Puts points, coloured rows and shapes into draw lists of fixed length whose live part is given
 * by a count. Each append asks one shared slot chooser for the index, which also updates the
 * count, and then stores the value there. The overloads that take a draw set first size a list
 * that is still empty, then pass it on with its count. Emptiness tests steer placed writes only;
 * ring appends do not consult them.
 */
#include "KestoLib/画画/draw_append.h"

#include <algorithm>
#include <cstddef>

namespace {

bool draw_at_origin_xy(const 卍Vector& p) { return p.x == 0.0f && p.y == 0.0f; }

bool draw_same_xy(const 卍Vector& a, const 卍Vector& b) { return a.x == b.x && a.y == b.y; }

// Chooses the entry a write goes to and updates count for it; -1 when nothing
// is to be written (count then unchanged). is_empty(i) tests entry i < length.
template <class EmptyFn>
int draw_append_slot(int length, int& count, int at, EmptyFn is_empty) {
  if (length <= 0) return -1;
  if (at < 0) {
    // A count below -1 is as good as disabled; either way writing starts at 0.
    if (count < 0 || count >= length) count = 0;
    // With length 3, a count of 2 gives slot 2 and count 3; the next ring append gives slot 0 and
    // count 1.
    const int slot = count;
    // A full ring keeps its count at the length: every entry is live, and the
    // next ring append starts again at entry 0.
    count += 1;
    return slot;
  }
  // Capped at the length so that the walk-down probes only entries that exist. With length 10, at
  // 7 and entries 3 to 6 empty above a live entry 2, the slot is 3.
  int slot = std::min(at, length);
  while (slot > 0 && is_empty(slot - 1)) --slot;
  // Reached only when at lies at or past the end and the last entry is live.
  if (slot >= length) return -1;
  // Slot 3 lifts a count of -1 or 2 to 4, while a count of 8 stays.
  count = std::min(std::max(count, slot + 1), length);
  return slot;
}

void draw_substitute_zero_xy(卍Vector& p) {
  if (p.x == 0.0f) p.x = draw_zero_substitute;
  if (p.y == 0.0f) p.y = draw_zero_substitute;
}

}  // namespace

bool is_empty_draw_entry(const 卍Vector& point) { return draw_at_origin_xy(point); }

bool is_empty_draw_entry(const draw_row& entry, draw_entry_kind kind) {
  switch (kind) {
    case draw_entry_row:
      return entry.empty() || draw_at_origin_xy(entry[0]);
    case draw_entry_segment:
      // A zeroed row passes as well, since its two points are then equal.
      return entry.size() < 2 || draw_same_xy(entry[0], entry[1]);
    case draw_entry_face:
      return entry.size() < 3 || (draw_at_origin_xy(entry[0]) && draw_at_origin_xy(entry[2]));
    case draw_entry_face_tail:
      return entry.size() < 2 || (draw_at_origin_xy(entry[0]) && draw_at_origin_xy(entry[1]));
  }
  return true;
}

int append_draw_point(std::vector<卍Vector>& list, int& count, const int& at, const 卍Vector& point) {
  const int slot = draw_append_slot(static_cast<int>(list.size()), count, at,
                                    [&list](int i) { return is_empty_draw_entry(list[static_cast<std::size_t>(i)]); });
  if (slot < 0) return -1;
  卍Vector& target = list[static_cast<std::size_t>(slot)];
  target = point;
  // Placed writes keep their zeros, so a point placed at x = y = 0 still counts as empty to later
  // placed writes.
  if (at < 0) draw_substitute_zero_xy(target);
  return slot;
}

int append_draw_row(std::vector<draw_row>& rows, int& count, const int& at, const 卍Vector& position,
                    const 卍Vector& colour) {
  const int slot = draw_append_slot(static_cast<int>(rows.size()), count, at, [&rows](int i) {
    return is_empty_draw_entry(rows[static_cast<std::size_t>(i)], draw_entry_row);
  });
  if (slot < 0) return -1;
  draw_row& row = rows[static_cast<std::size_t>(slot)];
  if (row.size() < 2) row.resize(2);
  row[0] = position;
  if (at < 0) draw_substitute_zero_xy(row[0]);
  row[1].x = colour.x;
  row[1].y = colour.y;
  row[1].z = colour.z;
  return slot;
}

int append_draw_entry(std::vector<draw_row>& entries, int& count, const int& at, const draw_row& entry,
                      draw_entry_kind kind) {
  const int slot = draw_append_slot(static_cast<int>(entries.size()), count, at, [&entries, kind](int i) {
    return is_empty_draw_entry(entries[static_cast<std::size_t>(i)], kind);
  });
  if (slot < 0) return -1;
  draw_row& row = entries[static_cast<std::size_t>(slot)];
  // Grown but not cut: two points written over a row of five leave elements 2 to 4 alone.
  if (row.size() < entry.size()) row.resize(entry.size());
  std::copy(entry.begin(), entry.end(), row.begin());
  return slot;
}

int append_draw_point(PointDrawSet& set, const int& at, const 卍Vector& point) {
  // A set whose capacity is 0 or still -1 stays empty here, and the append then returns -1.
  if (set.points.empty()) point_draw_set_resize(set);
  return append_draw_point(set.points, set.used, at, point);
}

int append_draw_row(PointDrawSet& set, const int& at, const 卍Vector& position, const 卍Vector& colour) {
  if (set.rows.empty()) point_draw_set_resize(set);
  return append_draw_row(set.rows, set.rows_used, at, position, colour);
}

int append_draw_entry(ShapeDrawSet& set, const int& at, const draw_row& entry, draw_entry_kind kind) {
  if (set.entries.empty()) shape_draw_set_resize(set);
  return append_draw_entry(set.entries, set.used, at, entry, kind);
}
