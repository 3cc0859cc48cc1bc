// What the arc and the curve tool do alike with the collected paths: the
// collection itself, which paths a start reaches and their colours, the
// flattening of a path onto its plane, the world copy of its plane normal
// and the translucent face over its chord.
//
// Reads and, when flattening, writes the path's vertex positions through
// PathPoint.coords (the active shape key's data or MVert.co); the collection
// reads the mesh as path_collect.h lists.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "KestoLib/math/vector.h"

struct PathBlock;

// Fills 网传G from ob: source 0 one chain split at its corners (with the
// rows beside the paths), 1 up to four separate chains. Any other source
// empties the path set instead, so that nothing is built on an earlier
// collection, whose points may address mesh data that is gone.
// Either way the links between path ends and curve end nodes are cleared
// (tool_clear_path_links): the collection replaced the points they name.
void tool_collect_paths(Object* ob, int source);

// The opening of both starts: the context cache refreshed when the file is
// new, a new edit begun (tool_state_begin_edit), the paths collected. With
// no path the console line "★★ 网传G.i路径数 = %d". Result: the path count.
int tool_start_collect(bContext* C, Object* ob, int source);

// Vertices of the path of block: the length of its row 0 (0 without rows).
int tool_path_length(const PathBlock& block);

// Clears the links the curve start hangs on path ends and curve end nodes:
// joint_point, other_end and owner_block of every point of the four path
// blocks, joined_node, other_end, owner and path_point of every node of the
// four curve records. The curve start sets those of the paths it builds.
void tool_clear_path_links();

// Whether a start builds path k of path_count collected paths: path 0
// always, 1 with more than one path, 2 with more than two, 3 with four.
bool tool_path_reached(int k, int path_count);

// Colour of path k: green, cyan, dark green, teal (0 to 3; others teal).
const 卍Vector& tool_path_colour(int k);

// The zero rule of the tools' normalisation: a vector shorter than
// geo_min_normalize_length becomes zero, any other one unit length.
卍Vector tool_unit_or_zero(const 卍Vector& v);

// An exact 0 in x or y makes a drawn point an empty entry: it becomes
// draw_zero_substitute, so that the point stays drawn and hittable and the
// entries after it keep their indices.
void tool_keep_drawable(卍Vector& p);

// Flattens the path of block onto its plane when the start asks for it:
// planeMode -1 always; otherwise only with exactly two collected paths, and
// then, when autoAxis is not 0, the block's plane normal first becomes the
// coordinate axis of the object's space nearest to it. The vertices move
// in the mesh data onto the plane through start (the first vertex, object
// space), and r_middle and r_end are read again from path points mid and
// last. Result: whether the path was flattened.
bool tool_flatten_path_if_asked(PathBlock& block, int autoAxis, int planeMode, const 卍Vector& start, int mid,
                                int last, 卍Vector& r_middle, 卍Vector& r_end);

// tool_world_plane_normals[block_index] := the block's plane normal in world
// space (tool_normal_to_world: unit, zero without a direction). Result: that
// copy.
float* tool_record_world_plane_normal(const PathBlock& block);

// The face over a path's chord, world space: with u the unit chord from
// start to end and h the offset of middle from the chord, the corners
// start, start + h, end + h, end.
// Outputs: r_h (may be NULL) receives h.
// Result: the four corners.
std::vector<卍Vector> path_face_corners(const 卍Vector& start, const 卍Vector& middle, const 卍Vector& end,
                                       卍Vector* r_h);

// Writes a path's face into entry row of 画厶囗G: the corners (world space,
// in order) moved toward their centroid to 0.999 of its distance, so that
// the face's edges do not flicker against the lines drawn on them, x, y and
// z of each (w stays), then r, g, b of colour_steel_blue (the alpha stays).
// An unsized set is sized first (no entries after that: nothing written); a
// disabled count becomes 0 and the count covers row; a list too short for
// the count takes the face in entry 0 with a count of 1. The arc tool puts
// every arc's face into entry 0, the curve tool path k's into entry k.
void rebuild_path_face(const std::vector<卍Vector>& corners, int row);
