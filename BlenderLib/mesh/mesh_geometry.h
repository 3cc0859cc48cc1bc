// Writing a whole geometry (positions, polygons, edges, materials, UVs) into
// a mesh, and the edges of a set of polygons.
//
// The geometry goes into the arrays the mesh already has: the module never
// allocates host data, and the arrays are as long as the mesh's current
// counts. A geometry that needs more vertices, edges, polygons or loops
// than the mesh has, that names a vertex it has no position for, or that
// has no vertex at all, is refused whole: the mesh is left as it was.
//
// Reads and writes Mesh.totvert, .totedge, .totpoly, .totloop, .mvert,
// .medge, .mpoly, .mloop; writes MVert.co, MEdge.v1, .v2, MPoly.loopstart,
// .totloop, .mat_nr, .flag (ME_SMOOTH only), MLoop.v, .e, the UV loops
// (mesh_uv.h), and clears Mesh.mface, .mtface, .tface, .mcol, .texcomesh and
// .totface. Nothing else of the host.
#pragma once

#include <utility>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/mesh_uv.h"
#include "KestoLib/math/vector.h"

// Edges of the last build_edges_from_polygons: (first vertex, second
// vertex) in order of first appearance, in the orientation first met.
extern std::vector<std::pair<int, int>> edge_list;
// For each polygon, the edge index of each corner (corner to next corner).
extern std::vector<std::vector<int>> poly_edge_lists;

// The lists the geometry rewrite (重属性网) takes its positions and
// materials from. Nothing in the module fills them; they are empty at load.
extern std::vector<卍Vector> rebuild_vertex_positions;
extern std::vector<int> material_index_lists;  // one per polygon

// Refills edge_list and poly_edge_lists from polygons (vertex index lists).
void build_edges_from_polygons(const std::vector<std::vector<int>>& polygons);

// Writes the geometry into me, as the header says.
// Inputs:
//   positions  #P object-space positions, vertex i at entry i
//   polygons   #L vertex index lists, corners in loop order
//   uvs        lists for mesh_set_uv, or NULL (the module's uv_lists)
//   edges      rebuild the edges from the polygons and write them
//   with_uvs   write the UVs afterwards
//   materials  write material_index_lists into MPoly.mat_nr (low 16 bits)
// Result: true when written; false when refused (a "★★★" line says why).
bool write_mesh_geometry(Mesh* me, const std::vector<卍Vector>& positions,
                         const std::vector<std::vector<int>>& polygons, const UVLists* uvs, bool edges,
                         bool with_uvs, bool materials);

// write_mesh_geometry with rebuild_vertex_positions, poly_vertex_lists and
// the module's UV lists, then with smooth_all ME_SMOOTH set in the flag of
// every polygon written (the other bits kept). Nothing when refused.
bool mesh_rebuild_from_lists(Mesh* me, bool edges, bool with_uvs, bool materials, bool smooth_all);
