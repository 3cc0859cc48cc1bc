// The drag of an arc's middle point: it slides along its line of travel by
// the cursor's movement along that line, and the arc and its face are built
// again at every event. No mesh data is written: the arc reaches the mesh
// when the user applies it.
//
// No host record.
#pragma once

#include "KestoLib/math/vector.h"

// The point of the line through o along d nearest to c when d is a unit
// vector: o + d ((c - o) · d), the dot product summed as
// (d.x (c - o).x + d.y (c - o).y) + d.z (c - o).z; d is used as given.
卍Vector travel_line_point(const 卍Vector& o, const 卍Vector& d, const 卍Vector& c);

// One drag step of the grabbed middle point of current_arc: p := the
// cursor's point at the view depth of the grab (drag_depth_point; without
// this step's ray the cursor's depth point) carried onto the line of
// travel, drag_offset := p - the drag target, the drag target := p; the
// middle point moves by the offset, its handle point and the marker (row
// grabbed_index of 画点G) follow it (an x or y exactly 0 stored as 1e-5
// there). Then the arc is sampled again through its start, new middle and
// end point with its segment count, and its face written into entry 0 of
// 画厶囗G. Without a handle point at grabbed_index or a drag target nothing
// moves; the arc and its face are built again all the same.
void drag_arc_middle();
