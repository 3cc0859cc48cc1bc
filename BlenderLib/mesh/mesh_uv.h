// UV coordinates copied between a mesh's UV loops and the module's lists.
//
// uv_lists hold whole MLoopUV records (u, v, flag), one list per polygon, or
// after GetUV with triangles one list of three per fan triangle. Only the
// per-polygon layout can be written back: the layout of the lists is kept
// beside them, and a write of the triangle layout is refused.
//
// Reads Mesh.mpoly, .mloopuv, .totpoly, MPoly.loopstart, .totloop and
// MLoopUV; writes whole MLoopUV records of Mesh.mloopuv only.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

using UVLists = std::vector<std::vector<MLoopUV>>;

enum class UVListLayout {
  none,           // empty, or not filled from a mesh
  polygons,       // one list per polygon (GetUV without triangles)
  fan_triangles,  // three records per fan triangle (GetUV with triangles)
  given,          // copied from the caller's lists, one list per polygon
};

extern UVLists uv_lists;
extern UVListLayout uv_lists_layout;
extern const Mesh* uv_lists_mesh;  // the mesh read by the last GetUV
// For each polygon, the running loop number of each corner (counted from
// polygon 0's first loop, across polygons).
extern std::vector<std::vector<int>> uv_loop_lists;

// Empties uv_lists; then, when the mesh has UV loops, fills them (and, when
// not with triangles, uv_loop_lists). Result: the number of lists filled, 0
// for a mesh without UV loops or polygons.
int mesh_get_uv(Mesh* me, bool triangles);

// Writes uv_lists into me's UV loops: lists, when not NULL and not empty,
// replace uv_lists first; polygon i is written when it has a list, list i
// being resized to the polygon's corner count (new records zero). Nothing is
// written without UV loops, with empty lists, or while uv_lists hold fan
// triangles (refused with a console line).
// Result: the number of polygons written.
int mesh_set_uv(Mesh* me, const UVLists* lists);
