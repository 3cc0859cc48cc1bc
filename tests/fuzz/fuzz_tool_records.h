// The path tools' own records as the fuzz checks read them after the handle
// tool's steps: the four arc records and the four curve records, and what
// the step's hover test will find under the cursor.
#pragma once

#include <string>

namespace fuzz {

// Vertices up to this far from the origin in world space keep the tools'
// float arithmetic in range (the circle through three points takes
// products of five coordinate differences; floats end near 3e38). Past it
// the records may overflow, which the applies guard: no non-finite value
// reaches the mesh.
inline constexpr double kToolRecordRange = 1e6;

// The 16 floats of the object matrix the tools map the mesh into world
// space with: the one the last start (or curve apply) took.
const float* tool_matrix();

// Every float of the arc records 圆 to 圆3 and the curve records
// curve_block_0 to curve_block_3 is finite: their points, samples and
// colours, the nodes up to the curve's node count, and every entry of
// their draw sets. A degenerate arc (its three points on no circle) keeps
// the centre of an earlier build, which each start carries into world
// space again: that centre and the radius taken from it are not checked.
// Fails with call otherwise.
void check_tool_records_finite(const std::string& call);

// Whether a step for a cursor at region pixel (px, py) of region has a
// handle of the current tool to hover there once nothing is grabbed and
// the tangent mode is off (as a middle press leaves them): the records of
// the last start are the ones built on the collected paths (1 to 4 of
// them), the cached 3D view is region, and a handle that the hit test
// walks (below its set's used count) was drawn by the last hand-over (its
// screen copy not at 0, 0) within 4 pixels of (px, py), strictly.
bool handle_drawn_under(const void* region, int px, int py);

// Whether a handle is hovered now.
bool handle_hovered();

}  // namespace fuzz
