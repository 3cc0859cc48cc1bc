// The arc apply: the arcs of the chosen paths put onto the paths' vertices,
// brought back into object space, and the rows between the paths filled.
// It changes vertex positions only: no overlay, no redraw tag, no tool
// state.
//
// Reads Object.obmat and, through the fill, Object.type, .data, .shapenr and
// the mesh's key; writes vertex positions through the PathPoint.coords of
// the applied paths (the active KeyBlock.data or MVert.co) and, through the
// fill, the positions of the row vertices.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_point.h"
#include "KestoLib/math/matrix.h"
#include "KestoLib/math/vector.h"

// Whether an apply puts arc k onto path k, for the handle tool's last hit
// path current_path, the apply's block argument and path_count collected
// paths: with current_path -1 every collected path, paths 0 and 1 only when
// block is -1 or their own index; otherwise path current_path alone (paths
// 0 and 1 again only for block -1 or their index). Never a path at or above
// path_count: such a block holds what an earlier collection left.
bool arc_apply_takes_path(int k, int current_path, int block, int path_count);

// Whether the tool records (arcs or curves, PathToolMode) belong to the
// collected paths: the last start was a start of that tool that built them,
// which leaves tool_mode at it and path 0 with at least three vertices.
// Otherwise they hold an earlier edit's world positions, perhaps of another
// object.
bool tool_records_match_paths(int tool_mode);

// Places points on the world-space polyline samples at equal arc length
// (the even respacing of path points, end points kept within its
// tolerance), then takes every point the respacing wrote from world into
// object space with world_to_object (rows as stored, row 3 the
// translation). A point it did not write (an end kept within the
// tolerance, the inner points when the polyline has one point, every point
// when it has none) already holds object-space coordinates and stays as it
// is; points with NULL coords are neither read nor written. When a
// written point's object-space position is not finite (coordinates too
// large for single precision), every point of the list is put back where
// it was: no path is written in part or with such values.
// Result: the number of points written (0 for a path put back).
int path_points_place_from_world(const std::vector<卍Vector>& samples, std::vector<PathPoint>& points,
                                 const Matrix44& world_to_object);

// Puts positions[i] (world space) onto points[i] and takes it into object
// space with world_to_object, for as many points as both lists hold;
// points with NULL coords are skipped. A list with a position that is not
// finite is put back as in path_points_place_from_world. Result: the
// number of points written (0 for a list put back).
int path_points_copy_from_world(const std::vector<卍Vector>& positions, std::vector<PathPoint>& points,
                                const Matrix44& world_to_object);

// The last step of both applies: apply_block_to_mesh with |P1| stations,
// the flag and the block, unless a point of a collected path has no
// coordinates (it would read as the origin and pull the rows toward it):
// then a console line naming tool_label and nothing moves.
void apply_fill_between_paths(Object* ob, bool flag, int block, const char* tool_label);

// The apply (see the export Δ应用圆弧1块): arc k's samples onto path k of 网传G
// for every path arc_apply_takes_path chooses, in increasing order, then
// apply_block_to_mesh with |P1| stations, the flag and the block.
// Writes nothing, with a console line, when ob's world matrix cannot be
// inverted (the world positions could not be brought back), when the arc
// records do not belong to the collected paths (the last start was no
// successful arc start: another tool's start, or a start that refused its
// first path), or, for the fill only, when a point of a collected path has
// no coordinates to read. A path or a fill whose new positions would not
// all be finite keeps its positions, silently.
void arc_apply(Object* ob, bool flag, int block);
