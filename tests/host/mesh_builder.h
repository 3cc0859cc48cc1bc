// The test host's meshes: Blender 2.80 Mesh records with their MVert,
// MEdge, MPoly and MLoop arrays, UV loops, deform vertices and shape keys,
// mesh objects, generators for common shapes, and selection helpers for the
// topology and path code. Laid out from host_layout.h only.
//
// Every element array is followed by a guard of kGuardBytes bytes holding
// kGuardByte, outside the array's Rec: guards_intact() tells whether the
// code under test wrote past an array; a read past one sees the guard's
// bytes (0xEEEEEEEE as a float is about -3.7e28), not plausible data.
//
// Index: [SECTION] Shapes, [SECTION] Mesh records, [SECTION] Objects,
// [SECTION] UVs, deform weights and shape keys, [SECTION] Selection,
// [SECTION] Checks
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/host.h"

namespace th {

using Co = std::array<float, 3>;
using Uv = std::array<float, 2>;

constexpr std::size_t kGuardBytes = 64;
constexpr std::byte kGuardByte{0xEE};

// [SECTION] Shapes
// A mesh shape: vertex positions, polygons as vertex index lists (corners
// in loop order) and loose edges. The edges of the polygons are derived:
// numbered in order of first appearance over the polygons, then the loose
// edges.
struct MeshDesc {
  std::vector<Co> verts;
  std::vector<std::vector<int>> polys;
  std::vector<std::array<int, 2>> loose_edges;
};

// nx by ny quads in the z = 0 plane; vertex (i, j) has index
// grid_vertex(nx, i, j) and sits at (i * step, j * step, 0); each quad is
// (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1): counter-clockwise seen
// from +z.
MeshDesc grid_desc(int nx, int ny, float step = 1.0f);
inline int grid_vertex(int nx, int i, int j) { return j * (nx + 1) + i; }
// A row of n quads: grid_desc(n, 1).
MeshDesc strip_desc(int n, float step = 1.0f);
// A centre vertex 0 at the origin and n rim vertices 1..n on a circle of
// radius in z = 0 (counter-clockwise from +x); triangles (0, k, k + 1),
// closed by (0, n, 1) when closed.
MeshDesc fan_desc(int n, float radius = 1.0f, bool closed = true);
// One polygon of n corners on a circle of radius, counter-clockwise from +x.
MeshDesc ngon_desc(int n, float radius = 1.0f);
// Loose edges joining the points in order (closed: the last to the first).
MeshDesc chain_desc(const std::vector<Co>& points, bool closed = false);
// a followed by b, b's vertex indices shifted by a's vertex count.
MeshDesc join_desc(MeshDesc a, const MeshDesc& b);
// The positions of desc moved by d; the first count of them (all when -1).
std::vector<Co> moved_positions(const MeshDesc& desc, const Co& d, int count = -1);

// [SECTION] Mesh records
struct MeshRecs {
  Rec mesh;
  Rec mvert, medge, mpoly, mloop;   // empty Recs for a count of 0 (NULL pointers)
  Rec mloopuv, dvert;               // after add_uv_layer, add_deform_verts
  Rec key;                          // after add_shape_key
  std::vector<Rec> key_blocks;      // in list order; key_blocks[0] is the refkey
  std::vector<Rec> key_data;        // the data of each block
  std::vector<Rec> deform_weights;  // the MDeformWeight array of each vertex
  int totvert = 0, totedge = 0, totpoly = 0, totloop = 0;
  std::vector<std::array<int, 2>> edges;  // v1, v2 of each MEdge

  // One element of an array as a Rec of its own.
  Rec vert(int i) const;
  Rec edge(int i) const;
  Rec poly(int i) const;
  Rec loop(int i) const;
  Rec loop_uv(int i) const;
  Rec deform_vert(int i) const;
  // The edge between a and b either way round, or -1.
  int edge_index(int a, int b) const;

  Co co(int i) const;  // MVert.co
  Co key_co(int block, int i) const;
  // True when every guard behind an array still holds kGuardByte.
  bool guards_intact() const;

  std::vector<Rec> guards;
};

// A Mesh "ME" + name with the arrays of desc; flags, mat_nr and counts not
// given are 0; key, UV, deform and legacy pointers NULL.
MeshRecs make_mesh(Host& host, const std::string& name, const MeshDesc& desc);

// An array of count elements of elem_size bytes followed by a guard; the
// Rec covers the elements only. count 0 gives an empty Rec.
Rec alloc_array(Host& host, MeshRecs& mesh, std::size_t count, std::size_t elem_size);

// The arrays of the Mesh m.mesh, each taken from alloc(count, elem_size):
// vertices at verts, the edges m.edges, polygons as vertex lists whose loop
// l (counted over all polygons) lies on edge loop_edges[l]; flags and
// mat_nr 0; the Mesh's array pointers and counts set, its key, UV, deform
// and legacy pointers NULL. make_mesh's arrays carry guards; other callers
// may want exactly sized blocks.
using ArrayAlloc = std::function<Rec(std::size_t count, std::size_t elem_size)>;
void write_mesh_arrays(MeshRecs& m, const std::vector<Co>& verts, const std::vector<std::vector<int>>& polys,
                       const std::vector<int>& loop_edges, const ArrayAlloc& alloc);

// [SECTION] Objects
// An OB_MESH object whose data is the mesh (or NULL data for an empty Rec).
Rec make_mesh_object(Host& host, const std::string& name, const MeshRecs& mesh, short shapenr = 0);
Rec make_mesh_object(Host& host, const std::string& name, const Rec& data, short shapenr = 0);
// obmat row by row (row 3 the translation).
void set_obmat(const Rec& ob, const std::array<float, 16>& m);
void set_translation(const Rec& ob, const Co& t);

// [SECTION] UVs, deform weights and shape keys
// A UV loop per loop: uvs[l] for loop l, or (x, y) of the loop's vertex
// when uvs is empty; MLoopUV.flag is flag_base + l.
void add_uv_layer(Host& host, MeshRecs& mesh, const std::vector<Uv>& uvs = {}, int flag_base = 0);
// MDeformVert per vertex with (def_nr, weight) entries; a vertex without
// entries has dw NULL and totweight 0.
void add_deform_verts(Host& host, MeshRecs& mesh,
                      const std::vector<std::vector<std::pair<int, float>>>& weights);
// A shape key block holding co (totelem = its size, which may be fewer
// than the mesh's vertices), appended to the mesh's Key (made on the first
// call, which also makes the block the refkey). Returns the block.
Rec add_shape_key(Host& host, MeshRecs& mesh, const std::vector<Co>& co);
// A KeyBlock holding data (totelem elements) appended to key's block list;
// the first block of a key becomes its refkey. blocks and block_data get
// the block and its data. Returns the block.
Rec append_key_block(Host& host, const Rec& key, std::vector<Rec>& blocks, std::vector<Rec>& block_data,
                     const Rec& data, int totelem);

// [SECTION] Selection
// SELECT set in MVert.flag of each vertex (other bits kept).
void select_verts(const MeshRecs& mesh, const std::vector<int>& verts);
// The vertices of chain and the edges between neighbours (and from the last
// to the first when closed) selected; throws when an edge is missing.
void select_chain(const MeshRecs& mesh, const std::vector<int>& chain, bool closed = false);
void clear_selection(const MeshRecs& mesh);
// ME_FACE_SEL set in MPoly.flag of each polygon (other bits kept); the
// vertices and edges are left as they are.
void select_faces(const MeshRecs& mesh, const std::vector<int>& polys);
std::vector<int> selected_verts(const MeshRecs& mesh);
std::vector<int> selected_edges(const MeshRecs& mesh);

// Vertex chains of a grid_desc(nx, ...) grid:
// row j from column i0 to i1 (either direction);
std::vector<int> grid_row(int nx, int j, int i0, int i1);
// column i from row j0 to j1 (either direction);
std::vector<int> grid_column(int nx, int i, int j0, int j1);
// an L: from (ci, cj + arm_y) down to the corner (ci, cj), then to
// (ci + arm_x, cj);
std::vector<int> grid_l(int nx, int ci, int cj, int arm_x, int arm_y);
// the boundary ring of the k by k patch of quads from (i0, j0),
// counter-clockwise from (i0, j0): 4k vertices, to be closed.
std::vector<int> grid_patch_boundary(int nx, int i0, int j0, int k);

// [SECTION] Checks
// True when every element of array (elem_size bytes each) equals its bytes
// in before outside the given fields of the element.
bool elements_unchanged_except(const Rec& array, const std::vector<std::byte>& before, std::size_t elem_size,
                               std::initializer_list<Field> written = {});

}  // namespace th
