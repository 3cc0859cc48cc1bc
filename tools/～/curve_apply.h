// The curve apply: the curves of the chosen paths put onto the paths'
// vertices, brought back into object space, and the rows between the paths
// filled. Besides vertex positions it changes only tool_object_matrix.
//
// Reads Object.obmat and, through the fill, Object.type, .data, .shapenr and
// the mesh's key; writes vertex positions through the PathPoint.coords of
// the applied paths (the active KeyBlock.data or MVert.co) and, through the
// fill, the positions of the row vertices.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Whether a curve apply puts curve k onto path k, for the handle tool's
// last hit path current_path, the block argument and path_count collected
// paths: with current_path -1 every collected path whatever the block;
// otherwise as the arc apply (path current_path alone, paths 0 and 1 only
// for block -1 or their own index). Never a path at or above path_count.
bool curve_apply_takes_path(int k, int current_path, int block, int path_count);

// The apply (see the export Δ应用曲线1块): tool_object_matrix := ob's world
// matrix; then, for every path curve_apply_takes_path chooses, in
// increasing order, curve k (curve_block_k, whatever current_curve names)
// onto path k: a curve of two nodes is copied onto the path's first two
// points (a longer path is cut to two), any other curve's samples are
// respaced evenly over the path's points; then apply_block_to_mesh with
// |P1| stations, the flag and the block.
// Writes no vertex, with a console line, when ob's world matrix cannot be
// inverted, when the curve records do not belong to the collected paths
// (the last start was no successful curve start), or, for the fill only,
// when a point of a collected path has no coordinates. A path or a fill
// whose new positions would not all be finite keeps its positions,
// silently.
void curve_apply(Object* ob, bool flag, int block);
