// The fill between paths: the last step of the arc and curve applies. The
// vertices of the collected paths already sit where the apply put them;
// this step moves the rows of vertices that the collector stored beside the
// paths (path_rows 1 and on of the path set 网传G), so that the surface
// between the paths follows their new shape.
//
// The paths are the sides of a patch in the collector's order around its
// outline: paths 0 and 2 are opposite sides, 1 and 3 the sides between
// them; path 2 is read from its end where path 0 is read from its start,
// path 3 from its end where path 1 is read from its start.
//
// Everything is object space: the positions the path points address, the
// positions written, and each block's plane_normal. The object's obmat is
// never read. A plane normal may have any length: an extrusion moves by the
// part of an offset d along it, N (d . N) / (N . N), and by nothing when N
// counts as zero (squared length below geo_zero_length_squared).
//
// Reads Object.type, .data, .shapenr, Mesh.key, .mvert, .totvert,
// Key.block, KeyBlock.next, .totelem, .data, and the positions through the
// path points' coords; writes only positions of row vertices (rows 1 and on
// of the blocks): KeyBlock.data of the active shape key within totelem when
// the mesh has one, MVert.co otherwise. Never row 0 of a block, never a
// vertex index outside the mesh or past a short key, never a row position
// the collector's walk did not reach. A row entry that lies on another path
// is written like the rest of its row where a rule writes it: the
// extrusions' entry on the neighbouring path, the four-path fill's last
// row, which lies on path 3 (and lands on it again).
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_point.h"
#include "BlenderLib/mesh/path_point_ops.h"
#include "KestoLib/math/vector.h"

// Working lists, kept with their storage between calls and overwritten by
// each: the row being moved (it starts as a path's positions and takes up
// the steps), the positions of path 3, and per station the step by which
// the bend changes from one row to the next (four paths).
extern std::vector<卍Vector> fill_profile_points;
extern std::vector<卍Vector> fill_far_side_points;
extern std::vector<卍Vector> fill_side_steps;

// r_co := the position p.coords addresses (w = 0); zero for NULL coords.
void path_point_copy_co(const PathPoint& p, 卍Vector& r_co);

// data[index], data[index + 1], data[index + 2] := x, y, z of v.
void f3_store_at(float* data, int index, const 卍Vector& v);

// Moves the row vertices between the paths of 网传G by their count n:
// - 2 paths, by *block: -1 sweeps path 1 along path 0 (rows beside path 1);
//   0 extrudes path 0 along its plane normal to the normal part of the
//   offset between the path ends (rows beside path 0), or path 1 when path
//   0 has exactly two points; 1 extrudes path 1 likewise, or path 0 when
//   path 1 has exactly two points; any other value writes nothing.
// - 3 paths: straight lines from path 0 to path 2, divided evenly, plus the
//   bend of path 1 (rows beside path 1).
// - 4 paths: as 3, with the bend blended from path 1's to path 3's.
// - otherwise nothing.
// Inputs:
//   ob     the edited mesh object (NULL, no data or no mesh: nothing)
//   count  c, the stations per row: the caller passes |P1|
//   flag   not read
//   block  the apply's block argument (read with 2 paths only)
// A rule stops at the last row a block holds and within a row at its last
// entry. Three or four paths whose opposite side is too short for the grid
// (path 2 below |P0| - 1 points, or with four paths path 3 below |P1|)
// write nothing and say so on the console. A fill that comes to a row
// position that is not finite (coordinates too large for single precision)
// is undone: every row keeps its position.
void apply_block_to_mesh(Object* ob, const int* count, const bool* flag, const int* block);
