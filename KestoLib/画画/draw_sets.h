// The three kinds of draw set: world-space geometry that the tools want
// shown, handed to the script side later in region pixels.
//
// Counts: -1 disables a list (a reader hands back only the -1); a count of 0
// or more makes entries 0 to count - 1 live, the entries beyond are
// leftovers. Capacities are the lengths the lists get when sized, -1 before
// any sizing. A list follows its capacity only through sizing, and a count is
// never clamped to its list here, so readers stop at the end of the list as
// well as at the count.
//
// The field order is the order of the copy-out records that the overlay
// hands to the script side; the sets own their lists, and a copy copies them.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <cstdint>
#include <vector>

#include "KestoLib/math/vector.h"

using draw_row = std::vector<卍Vector>;

// Plain points with one colour, and coloured points (rows of world position
// and colour; the alpha of the colour is not used).
struct PointDrawSet {
  std::uint64_t reserved = 0;  // nothing reads it; copies carry it
  std::int32_t capacity = -1;
  std::int32_t row_capacity = -1;  // at 0 or below the rows are never sized
  std::int32_t used = -1;
  std::int32_t rows_used = -1;
  std::vector<卍Vector> points;             // world x, y, z
  std::vector<卍Vector> projected_points;   // region-pixel x, y of each point as last handed over
  std::vector<卍Vector> row_screen_points;  // region-pixel x, y of each row's position as last handed over
  std::vector<draw_row> rows;               // element 0 world position, element 1 colour
  卍Vector colour{0.0f, 1.0f, 1.0f, 1.0f};  // of every plain point
};

// Polylines of four world points and segments of two.
struct LineDrawSet {
  std::uint64_t reserved = 0;
  std::int32_t polyline_capacity = -1;
  std::int32_t segment_capacity = -1;
  std::int32_t polylines_used = -1;
  std::int32_t segments_used = -1;
  std::vector<draw_row> V段序V4乛画;  // rows of four points
  std::vector<draw_row> segments;   // rows of two points
  卍Vector polyline_colour{0.0f, 1.0f, 1.0f, 1.0f};
  卍Vector segment_colour{0.0f, 1.0f, 1.0f, 1.0f};
};

// Shapes: one row per shape, its corners first, then its colour; the row
// length is fixed per set by whoever sizes it.
struct ShapeDrawSet {
  std::uint64_t reserved = 0;
  std::int32_t capacity = -1;
  std::int32_t used = -1;
  std::vector<draw_row> entries;
};

// The copy-out records of the overlay mirror these sizes (lists are three
// addresses wide).
static_assert(sizeof(std::vector<卍Vector>) == 24, "a list is three addresses, as in the copy-out records");
static_assert(sizeof(PointDrawSet) == 136, "PointDrawSet mirrors its 136-byte copy-out record");
static_assert(sizeof(LineDrawSet) == 104, "LineDrawSet mirrors its 104-byte copy-out record");
static_assert(sizeof(ShapeDrawSet) == 40, "ShapeDrawSet mirrors its 40-byte copy-out record");

// Puts set back into the constructed state: reserved 0, every count and
// capacity -1, the lists emptied (their storage freed), colour(s) (0, 1, 1, 1).
void point_draw_set_construct(PointDrawSet& set);
void line_draw_set_construct(LineDrawSet& set);

// Sizes points and projected_points to capacity, and, when row_capacity is
// above 0, rows (with two-zero-vector rows) and row_screen_points to
// row_capacity. New elements are zero; entries that exist stay, so sizing
// twice to the same numbers changes nothing. A list whose capacity is below
// 0 stays as it is. Counts are not touched.
void point_draw_set_resize(PointDrawSet& set);

// Sizes entries to capacity with rows of five zero vectors; existing rows
// stay. A capacity below 0 leaves entries as they are.
void shape_draw_set_resize(ShapeDrawSet& set);

// Frees the lists: rows, row_screen_points, projected_points, then points
// (segments, then V段序V4乛画). Counts and capacities stay; the set remains
// usable and can be sized again.
void point_draw_set_destroy(PointDrawSet& set);
void line_draw_set_destroy(LineDrawSet& set);
