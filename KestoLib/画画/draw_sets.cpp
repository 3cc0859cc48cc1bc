/*
 * Resets, sizes and frees the lists of the draw sets. Sizing reads the capacity fields, so they
 * must be set beforehand. Freeing leaves those fields alone, which lets a later sizing rebuild the
 * lists at the same lengths.
 */
#include "KestoLib/画画/draw_sets.h"

#include <cstddef>
#include <utility>

#include "KestoLib/container/containers.h"

namespace {

// Empties v and gives its storage back.
template <class T>
void draw_free_list(std::vector<T>& v) {
  // clear() would keep the allocation; the swap hands it to a temporary that releases it when the
  // statement ends.
  std::vector<T>().swap(v);
}

}  // namespace

void point_draw_set_construct(PointDrawSet& set) { set = PointDrawSet{}; }

void line_draw_set_construct(LineDrawSet& set) { set = LineDrawSet{}; }

void point_draw_set_resize(PointDrawSet& set) {
  // A capacity of 0 passes and empties both lists, whereas the rows below need one above 0.
  if (set.capacity >= 0) {
    set.points.resize(static_cast<std::size_t>(set.capacity));
    set.projected_points.resize(static_cast<std::size_t>(set.capacity));
  }
  if (set.row_capacity > 0) {
    draw_row proto = zero_points2;
    resize_rows_with_prototype(set.row_capacity, proto, set.rows);
    set.row_screen_points.resize(static_cast<std::size_t>(set.row_capacity));
  }
}

void shape_draw_set_resize(ShapeDrawSet& set) {
  // A set no sizing export has sized keeps its (empty) list: -1 is no length.
  if (set.capacity < 0) return;
  draw_row proto = zero_points5;
  resize_rows_with_prototype(set.capacity, proto, set.entries);
}

void point_draw_set_destroy(PointDrawSet& set) {
  draw_free_list(set.rows);
  draw_free_list(set.row_screen_points);
  draw_free_list(set.projected_points);
  draw_free_list(set.points);
}

void line_draw_set_destroy(LineDrawSet& set) {
  draw_free_list(set.segments);
  draw_free_list(set.V段序V4乛画);
}
