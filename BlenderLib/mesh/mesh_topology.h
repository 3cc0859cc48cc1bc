// Per-vertex topology of a mesh: the polygons that use each vertex, its
// neighbour vertices, the polygons along each edge, the connected groups of
// selected vertices and the ordering of one group into a chain.
//
// The topology describes the mesh last passed in and is tied to it by
// nothing else. Each used entry is one VertexLists (vertex_lists.h), filled
// in one pass over the host's arrays and kept with its storage between
// builds, so that a rebuild of a large mesh allocates nothing:
// - entry 0, the polygons of a vertex: in polygon order, a polygon that uses
//   the vertex twice stands twice (so each list is ascending);
// - entry 2, the neighbours of a vertex: in MEdge order, a duplicated edge
//   giving a duplicated neighbour (so b is in the list of a exactly when a
//   is in the list of b);
// - entries 1 and 3 are always empty, entries 4 to 8 never filled.
// Set membership ("is k in the set of entry e of v") scans the vertex's few
// entries (a binary search for the ascending polygon lists).
//
// Reuse rules (the collectors rely on them): a build keeps the records when
// the vertex count is unchanged and then empties only the entries it fills:
// build_vertex_adjacency leaves entry 0 alone, build_mesh_topology leaves
// entry 2 alone. A changed count starts every entry afresh.
//
// Vertex indices outside [0, totvert) in MEdge or MLoop are skipped, as are
// loops past the MLoop array; a NULL object, a non-mesh object, NULL data or
// missing arrays give no entries.
//
// Reads Object.type, .data, Mesh.totvert, .totedge, .totpoly, .totloop,
// .mvert, .medge, .mpoly, .mloop, MVert.flag, MEdge.v1, .v2,
// MPoly.loopstart, .totloop and MLoop.v; writes nothing of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/vertex_lists.h"

inline constexpr int topology_entry_count = 9;
inline constexpr int topology_polygons_entry = 0;
inline constexpr int topology_neighbours_entry = 2;

// The topology record of one vertex: a view into vertex_topology, valid
// until its next build.
struct VertexTopology {
  int spare_int = -1;               // never read
  std::span<const int> polygons;    // entry 0
  std::span<const int> neighbours;  // entry 2

  // The index list of entry e (0 to 8); empty for every entry but 0 and 2.
  std::span<const int> index_list(int entry) const;
  // True when k is in the set of entry e.
  bool index_set_has(int entry, int k) const;
};

// The records of all vertices, element v for vertex v.
struct VertexTopologyList {
  int count = 0;  // records held
  bool built = false;  // false before the first build and after clear()
  VertexLists polygon_lists;    // entry 0
  VertexLists neighbour_lists;  // entry 2
  // Changes whenever entry 0 is rebuilt or emptied; the edge maps answer
  // only for the build they were made with.
  std::uint32_t polygon_build = 0;

  int size() const { return count; }
  bool empty() const { return count == 0; }
  bool valid(int v) const { return v >= 0 && v < count; }
  VertexTopology operator[](int v) const;
  // Entry 0 and entry 2 of v; empty for an index outside the records.
  std::span<const int> polygons(int v) const { return valid(v) ? polygon_lists.list(v) : std::span<const int>{}; }
  std::span<const int> neighbours(int v) const {
    return valid(v) ? neighbour_lists.list(v) : std::span<const int>{};
  }
  bool has_polygon(int v, int polygon) const;
  bool has_neighbour(int v, int k) const;
  // True when the polygon lists of a and b share a polygon. Inline: the
  // chain split and the row walk ask it for every vertex.
  bool share_polygon(int a, int b) const {
#if defined(__SSE2__)
    if (valid(a) && valid(b)) {
      const VertexListsView lists = polygon_lists.view();
      const std::uint32_t size_a = lists.sizes[a];
      const std::uint32_t size_b = lists.sizes[b];
      if (size_a <= vertex_list_inline_max && size_b <= vertex_list_inline_max) {
        // Two inline lists: every entry of a against every entry of b at
        // once, the lanes past a's list holding -1 and past b's -2 (no
        // polygon, and never equal).
        auto lanes = [](const int* items) { return _mm_load_si128(reinterpret_cast<const __m128i*>(items)); };
        const __m128i unused_a = lanes(vertex_list_unused_lanes.lanes[size_a]);
        const __m128i unused_b = lanes(vertex_list_unused_lanes.lanes[size_b]);
        const __m128i la = _mm_or_si128(lanes(lists.records[a].items), unused_a);
        const __m128i lb = _mm_or_si128(_mm_andnot_si128(unused_b, lanes(lists.records[b].items)),
                                        _mm_and_si128(unused_b, _mm_set1_epi32(-2)));
        const __m128i meet =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(la, lb), _mm_cmpeq_epi32(la, _mm_shuffle_epi32(lb, 0x39))),
                         _mm_or_si128(_mm_cmpeq_epi32(la, _mm_shuffle_epi32(lb, 0x4E)),
                                      _mm_cmpeq_epi32(la, _mm_shuffle_epi32(lb, 0x93))));
        return _mm_movemask_epi8(meet) != 0;
      }
    }
#endif
    return share_polygon_by_merge(a, b);
  }
  // The same by merging the two ascending lists (any lengths).
  bool share_polygon_by_merge(int a, int b) const;
  // No records; the storage is kept.
  void clear();
};
extern VertexTopologyList vertex_topology;

// The per-edge polygon maps: the map of vertex a takes a neighbour b to the
// polygons that walk the edge between a and b, each polygon once per time it
// walks it (consecutive corners, and the last corner back to the first), in
// polygon order. Every edge is entered under both of its ends.
//
// They are answered from entry 0 of vertex_topology and the loops of the
// mesh they were built from, so they cost nothing to build; a later rebuild
// of entry 0 without the maps empties them (they could not be answered from
// another build). Valid while the host keeps that mesh's arrays.
struct EdgePolygonMaps {
  int count = 0;  // maps held: totvert of the mesh, 0 for none
  const MPoly* mpoly = nullptr;
  const MLoop* mloop = nullptr;
  int totpoly = 0;
  int totloop = 0;
  std::uint32_t polygon_build = 0;  // the entry-0 build they belong to
};
extern EdgePolygonMaps edge_polygon_maps;

// The polygons under b in the map of a into r_polygons (emptied first).
// Result: false, r_polygons empty, when the map of a has no entry for b.
bool edge_polygon_list(int a, int b, std::vector<int>& r_polygons);
// The first polygon under b in the map of a (the lowest-numbered polygon
// with that edge), or -1.
int edge_first_polygon(int a, int b);

// Makes vertex_topology hold totvert records and fills entry 2 of each with
// its neighbours in MEdge order (entry 3 is emptied).
void build_vertex_adjacency(Object* ob);

// Makes vertex_topology hold totvert records, fills entry 0 of each with
// its polygons (entry 1 is emptied), rewrites poly_vertex_lists (one list
// per polygon, corners in loop order) and, with edge_maps, refills
// edge_polygon_maps.
void build_mesh_topology(Object* ob, bool edge_maps);

// The connected groups of selected vertices (MVert.flag with SELECT): in
// the order found, by their smallest vertex index, each group in
// breadth-first order from its smallest vertex over entry 2 (which this
// builds with build_vertex_adjacency). The result is a module list,
// refilled by the next call.
std::vector<std::vector<int>>& group_selected_vertices(Object* ob);

// Orders a connected group into a chain over entry 2.
// Inputs:
//   group    vertex indices; consumed: vertices are removed as the walks
//            take them (the last element moving into the hole); pass a
//            copy that is no longer needed
//   forward  true: far end of the start's walk, start, second, far end of
//            the second's walk; false: the same chain reversed
// Output:
//   out      resized to the chain's length and filled; untouched for a
//            group of fewer than 2 vertices or when the first vertex has no
//            neighbour in the group ("!!! 没有第二个选点,ξ第1个点=%d \n")
// Vertices that neither walk reaches (branches, other parts) are dropped.
void order_selected_vertices(std::vector<int>& group, std::vector<int>& out, bool forward);
// The same by scanning the group for every step, as the rule is written;
// order_selected_vertices takes this way for groups that repeat a vertex.
void order_selected_vertices_by_scan(std::vector<int>& group, std::vector<int>& out, bool forward);
