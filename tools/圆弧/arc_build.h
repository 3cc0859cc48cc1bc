// The arc of one selected edge path: the circle arc from the path's first
// vertex through its middle vertex to its last, in world space, with the
// overlay entries that show it.
//
// Reads the path's vertex positions through PathPoint.coords (the active
// shape key's data or MVert.co) and, for a straight path's handle, the
// cached RegionView3D.viewmat; writes vertex positions only when it
// flattens the path onto its plane (see arc_build_current_path).
#pragma once

#include "KestoLib/math/arc.h"
#include "KestoLib/math/vector.h"
#include "tools/圆弧/tool_settings.h"

struct PathBlock;

// The most segments an arc is sampled into.
inline constexpr int arc_max_segments = tool_max_samples;

// Builds the arc of 网传G.current_block into arc.
// Inputs:
//   autoAxis   not 0: with exactly two paths (and planeMode not -1) the
//              block's plane normal first becomes the coordinate axis of
//              the object's space nearest to it
//   segments   samples per path point (the stored setting; below 1 counts
//              as 1); read once
//   planeMode  -1 moves every vertex of the path onto the plane through
//              its first vertex with the block's plane normal; otherwise
//              that happens only with exactly two paths
// In and out:
//   arc        name, path_index and colour set by the caller; receives the
//              start, middle and end point, the centre, middle_travel, the
//              samples (n x segments - 1 segments for n path vertices, at
//              least 2, at most arc_max_segments) and its handle point
// Also writes the block's world-space plane normal into
// tool_world_plane_normals[block_index] (the block keeps its object-space
// normal), entry 0 of 画厶囗G (the translucent face over the chord, as high
// as the middle point stands off it) and row 0 of 画点G (the middle point
// in yellow). Handle points with an x or y of exactly 0 are stored as 1e-5
// there, so that they stay drawn and hittable.
// Preconditions: tool_object_matrix holds the object's world matrix; the
// block's path_points match row 0 of its path_rows. A block without points
// builds nothing.
// Result: always 1.
int arc_build_current_path(int autoAxis, const int* segments, const int* planeMode, 卍画圆* arc);

// The direction the middle handle of a path whose middle point lies on its
// chord moves along, when the path set gives none (one path has no overall
// normal): perpendicular to the chord within the view plane of the cached 3D
// view, so that the handle follows the mouse on the screen; without a view
// (or looking along the chord), perpendicular to the chord within the
// path's plane (block's object-space normal x chord, mapped); else
// perpendicular to the chord and the world Z (or X) axis; world Z for a path
// whose ends coincide. A unit vector, world space.
// Inputs:
//   block        the path's block (its plane_normal, object space)
//   start, end   the path's end points, object space
卍Vector arc_straight_path_travel(const PathBlock& block, const 卍Vector& start, const 卍Vector& end);
