// The two collectors that fill the path set from a mesh object's vertex
// selection, and the split of a chain into paths at its corners.
//
// Both rebuild the topology (mesh_topology.h) of the whole mesh first, then
// point every PathPoint at its vertex's position by the coordinate source
// of path_set.h. They read the mesh and write only the path set.
//
// Reads Object.type, .data, .shapenr, Mesh.key, .totvert, .totedge,
// .totpoly, .totloop, .mvert, .medge, .mpoly, .mloop, MVert.flag, .co,
// MEdge.v1, .v2, MPoly.loopstart, .totloop, MLoop.v, Key.block,
// KeyBlock.next, .totelem, .data; writes nothing of the host.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_set.h"

// The source file the collectors' reports name.
inline constexpr const char* mesh_select_source_file = "BlenderLib/mesh/CLIB_mesh选";

// Splits an ordered chain at its corners: a vertex whose two chain
// neighbours share a polygon. Consecutive paths share their corner vertex.
// Inputs:
//   ob       builds the topology (without edge maps) when none is held
//   ordered  the chain, n vertices
// Output:
//   paths    without a corner the whole chain; with one or two corners the
//            chain cut at them; with three or more, a closed chain (its
//            ends neighbours) is cut into a loop of paths whose first path
//            runs across the wrap (at most four kept when the wrap corner is
//            not ordered[0]), an open chain keeps all but its tail
// Result: 1, or 0 for an empty chain (assertion report, line 370) and for an
// open chain of three or more corners whose first path has fewer than 3
// vertices.
int i卝路径点(Object* ob, const std::vector<int>& ordered, std::vector<std::vector<int>>& paths);

// Collects one connected chain of selected vertices (the largest group, the
// first of equal ones) as up to four paths split at its corners and, with
// with_rows and 2 to 4 paths, the rows beside each path across the patch
// they enclose: path 0 gets as many rows as path 1 has vertices, path 1 and
// 3 as many as path 0, path 2 as many as path 1 (row 0 the path itself).
// forward goes to order_selected_vertices. After the points of block 0,
// path_end_face_normal sets block 0's end_offset_point.
// Result: the number of paths (i路径数); -1 when the chosen group has fewer
// than 2 vertices; 0 when the split fails (the table of paths and an
// assertion report, line 851).
int i集冂选线(Object* ob, 卍网点传递* set, bool with_rows, bool forward);

// Collects up to four separate connected chains of selected vertices, one
// path each, in the order of their smallest vertex index.
// Result: the number of chains; 0 without a selected vertex (assertion
// report, line 686) or with a fifth chain (i路径数 then 4); at a chain of one
// vertex g, the chains before it (i路径数 = g).
int i集一一选线(Object* ob, 卍网点传递* set, int unused, bool forward);
