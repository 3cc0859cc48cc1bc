// Copy-out of the overlay sets' raw world-space content into records of the
// script side. A record has the field order of the module's set, each list
// a ListTriple: the addresses of the first element, one past the last and
// one past the end of the storage. The module allocates that storage on the
// C runtime heap and owns it: the caller zero-fills a record before its
// first use, passes it back unchanged on later calls and never frees or
// resizes its lists. A later copy reuses the storage when it is large
// enough and reallocates it otherwise.
//
// Elements are 卍Vector (16 bytes) or, for lists of rows, ListTriples of
// 卍Vector.
//
// Core library: no host record.
#pragma once

#include <cstdint>
#include <vector>

#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"

struct ListTriple {
  void* first;
  void* last;
  void* end_of_storage;
};
static_assert(sizeof(ListTriple) == 24, "three 64-bit addresses");

struct PointDrawSetCopy {
  std::uint64_t reserved;
  std::int32_t capacity;
  std::int32_t row_capacity;
  std::int32_t used;
  std::int32_t rows_used;
  ListTriple points;
  ListTriple projected_points;
  ListTriple row_screen_points;
  ListTriple rows;  // of ListTriples of 卍Vector
  float colour[4];
};
static_assert(sizeof(PointDrawSetCopy) == 136);

struct LineDrawSetCopy {
  std::uint64_t reserved;
  std::int32_t polyline_capacity;
  std::int32_t segment_capacity;
  std::int32_t polylines_used;
  std::int32_t segments_used;
  ListTriple V段序V4乛画;  // rows
  ListTriple segments;    // rows
  float polyline_colour[4];
  float segment_colour[4];
};
static_assert(sizeof(LineDrawSetCopy) == 104);

struct ShapeDrawSetCopy {
  std::uint64_t reserved;
  std::int32_t capacity;
  std::int32_t used;
  ListTriple entries;  // rows
};
static_assert(sizeof(ShapeDrawSetCopy) == 40);

// The number of elements of a triple (first to last) and of its storage
// (first to end_of_storage), for elements of elem_size bytes.
std::size_t list_triple_size(const ListTriple& list, std::size_t elem_size);
std::size_t list_triple_capacity(const ListTriple& list, std::size_t elem_size);

// r_list := a copy of points / of rows (each row a triple of its own).
void list_triple_assign(ListTriple& r_list, const std::vector<卍Vector>& points);
void list_triple_assign(ListTriple& r_list, const std::vector<draw_row>& rows);

// Frees the storage of r_list (and of its rows) and empties it.
void list_triple_free(ListTriple& r_list);
void list_triple_free_rows(ListTriple& r_list);

void point_draw_set_copy_out(const PointDrawSet& set, PointDrawSetCopy& r_copy);
void line_draw_set_copy_out(const LineDrawSet& set, LineDrawSetCopy& r_copy);
void shape_draw_set_copy_out(const ShapeDrawSet& set, ShapeDrawSetCopy& r_copy);
