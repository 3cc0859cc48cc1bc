// Hover and grab: the cursor tested against the handles of the arc or curve
// records where the last redraw drew them, the marker of the hovered handle,
// and on a left press the grab with its first drag target.
//
// Writes the 3D view's redraw tag of the step's context through the pointer
// loading (curve tool); reads no other host record.
#pragma once

#include <cstddef>

#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"

// Whether the records the handles belong to are those the last start built
// on the collected paths: tool_mode is arcs or curves and that start did not
// refuse. Only then are handles hovered and grabbed.
bool handle_records_ready();

// Whether mouse_region_px lies within 4 pixels of drawn (x, y, region
// pixels), strictly on all four sides. A screen copy at (0, 0) was not
// drawn (the hand-over could not project it, or no redraw has run since it
// was built) and is never hit.
bool cursor_hits(const 卍Vector& drawn);

// The row a write that keeps its row lands on, in a list of `rows` rows
// with its used count: a disabled count becomes 0 and the count is raised
// to cover index; a list too short for the count takes the row at 0 with a
// count of 1. Result: the row to write.
int claim_row(std::size_t rows, int& count, int index);

// Row index of set's coloured rows := position (x, y, z) and the r, g, b of
// colour (both w stay). An unsized row list is sized first; when it still
// has no rows nothing is written. A disabled count becomes 0 and the count
// covers index; a list too short for the count takes the row at 0 with a
// count of 1. An x or y of the written position that is exactly 0 is stored
// as 1e-5, so that the row stays drawn.
void write_coloured_point(PointDrawSet& set, int index, const 卍Vector& position, const 卍Vector& colour);

// The hit test of path k with its handle set, when nothing is hovered yet
// (hovered_index -1): every handle i below the set's used count whose last
// drawn position lies within 4 pixels of mouse_region_px (strictly, both
// ways; cursor_hits: a handle not drawn is skipped) is hovered in turn
// (hovered_index, last_hovered_index, current_path := i, i, k), gets the
// yellow marker in row 0 of 画点G (not in tangent mode) and sets
// is_dragging to whether the event is a left press. On a press it is
// grabbed: grabbed_index := i, the path's pointers loaded (and then the
// cursor's depth point taken at the new path's depth), outside tangent
// mode grabbed_tangent := 0 and the marker red, and the first drag target
// set: an arc's middle point the cursor carried onto the line of travel
// (drag_depth_point := the middle point, the depth of the whole drag), a
// curve node the cursor on its drag plane (curve_drag_begin: the path's
// plane through the depth point, or for an end node the plane through the
// node facing the cursor's ray of the grab). The last hit of the set wins.
// tangent: the curve tool's tangent mode is on (no marker, no red).
void hit_test_and_grab(int k, PointDrawSet& handles, bool tangent);

// The hit tests of the step: the arc records' handle sets (arc tool) or the
// curve records' (curve tool, not in tangent mode) of paths 0 to
// i路径数 - 1 in order, for 1 to 4 collected paths, once the records are
// ready; the first path with a hit takes it.
void hit_test_paths(bool tangent);
