// What a reader of a draw set counts as an empty entry, and the rule every
// writer follows to put an entry into a draw list.
//
// Empty entries (floats compared exactly, so a NaN is never 0 nor equal):
// - a point, or a coloured row judged by its position (element 0), is empty
//   when its x and y are both 0; z does not matter;
// - a polyline, segment, triangle or box is empty when its first two points
//   have equal x and equal y;
// - a translucent face is empty when corners 0 and 2 are both at x = y = 0
//   (after the used faces: corners 0 and 1).
// An entry with fewer points than its test needs draws nothing and is empty.
//
// Writing (the append rule), for a list L with its count n and a target
// index `at`:
// - a list that is still empty after sizing takes nothing, n unchanged;
// - any write turns a disabled list (n = -1) back on;
// - a ring append (at < 0) writes entry n (entry 0 once n has reached the
//   end of L), then n + 1; because 0 marks an empty point, an x or y that is
//   exactly 0 is stored as 1e-5;
// - a placed write (at >= 0) moves down over the empty entries just below
//   `at` (entries past the end of L count as empty), writes the value
//   unchanged there and raises n to cover it. A write that still finds no
//   room inside L is dropped;
// - n never ends above the length of L.
// Each function returns the index written, or -1 when nothing was written.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"

// What a coordinate exactly 0 is stored as by a ring append.
inline constexpr float draw_zero_substitute = 1e-5f;

enum draw_entry_kind {
  draw_entry_row,        // coloured row: judged by its position, element 0
  draw_entry_segment,    // polyline, segment, triangle or box: the first two points
  draw_entry_face,       // translucent face: corners 0 and 2
  draw_entry_face_tail,  // translucent face beyond the used ones: corners 0 and 1
};

bool is_empty_draw_entry(const 卍Vector& point);
bool is_empty_draw_entry(const draw_row& entry, draw_entry_kind kind);

// ---- Lists with a count of their own ----------------------------------------

// point: world x, y, z (all four floats are stored).
int append_draw_point(std::vector<卍Vector>& list, int& count, const int& at, const 卍Vector& point);

// A coloured row: element 0 := position, element 1 := r, g, b of colour (the
// row's alpha stays). A row shorter than two is lengthened.
int append_draw_row(std::vector<draw_row>& rows, int& count, const int& at, const 卍Vector& position,
                    const 卍Vector& colour);

// entry: the points of a polyline, segment or shape; copied over the row's
// first elements (a shorter row is lengthened, the row's elements beyond
// entry stay). kind: how the walk-down of a placed write tests the entries
// below. No 1e-5 substitution.
int append_draw_entry(std::vector<draw_row>& entries, int& count, const int& at, const draw_row& entry,
                      draw_entry_kind kind);

// ---- Draw sets: an empty list is sized first ----------------------------------

// set.points with set.used.
int append_draw_point(PointDrawSet& set, const int& at, const 卍Vector& point);
// set.rows with set.rows_used.
int append_draw_row(PointDrawSet& set, const int& at, const 卍Vector& position, const 卍Vector& colour);
// set.entries with set.used.
int append_draw_entry(ShapeDrawSet& set, const int& at, const draw_row& entry, draw_entry_kind kind);
