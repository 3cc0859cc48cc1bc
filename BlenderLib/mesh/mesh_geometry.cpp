// Reads and writes Mesh.totvert, .totedge, .totpoly, .totloop, .mvert,
// .medge, .mpoly, .mloop; writes MVert.co, MEdge.v1, .v2, MPoly.loopstart,
// .totloop, .mat_nr, .flag (ME_SMOOTH), MLoop.v, .e, the UV loops, and
// clears Mesh.mface, .mtface, .tface, .mcol, .texcomesh and .totface.
#include "BlenderLib/mesh/mesh_geometry.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "BlenderLib/mesh/mesh_polygons.h"
#include "KestoLib/container/containers.h"
#include "platform/plat_console.h"

constinit std::vector<std::pair<int, int>> edge_list;
constinit std::vector<std::vector<int>> poly_edge_lists;
constinit std::vector<卍Vector> rebuild_vertex_positions;
constinit std::vector<int> material_index_lists;

// Walks each polygon's corners in order and numbers an edge when it is first met. Polygons {0, 1,
// 2, 3} and {3, 2, 4} give edges (0,1), (1,2), (2,3), (3,0), (2,4), (4,3), and the edge lists {0,
// 1, 2, 3} and {2, 4, 5}.
void build_edges_from_polygons(const std::vector<std::vector<int>>& polygons) {
  clear_resize(static_cast<int>(polygons.size()), poly_edge_lists);
  edge_list.clear();
  // vertex -> neighbour -> edge index, recorded both ways round.
  std::unordered_map<int, std::unordered_map<int, int>> edge_of;

  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const std::vector<int>& corners = polygons[p];
    std::vector<int>& edges = poly_edge_lists[p];
    const std::size_t n = corners.size();
    edges.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
      const int a = corners[j];
      // The modulo closes the polygon: the last corner's edge runs back to the first.
      const int b = corners[(j + 1) % n];
      const int next = static_cast<int>(edge_list.size());
      auto [it, is_new] = edge_of[a].try_emplace(b, next);
      if (is_new) {
        // The reverse entry lets a neighbouring polygon, which usually runs along the edge the
        // other way, find the same index. Inserting it leaves the iterator valid, as unordered_map
        // nodes do not move.
        edge_of[b].try_emplace(a, next);
        edge_list.emplace_back(a, b);
      }
      edges.push_back(it->second);
    }
  }
}

namespace {

// Wide enough to sum list sizes without overflow; once geometry_refusal has held them against the
// mesh's int counts, narrowing them loses nothing.
struct GeometryCounts {
  long long verts = 0;
  long long edges = 0;
  long long polys = 0;
  long long loops = 0;
};

// Why the geometry cannot go into me, or NULL when it can.
const char* geometry_refusal(const Mesh* me, const std::vector<卍Vector>& positions,
                             const std::vector<std::vector<int>>& polygons, const GeometryCounts& c,
                             bool edges) {
  if (positions.empty()) return "no vertex positions";
  for (const std::vector<int>& corners : polygons) {
    for (int v : corners) {
      // Checked against the positions, not the old totvert, because their number becomes the new
      // totvert.
      if (v < 0 || v >= static_cast<int>(positions.size())) {
        return "a polygon names a vertex without position";
      }
    }
  }
  if (c.verts > me->totvert || c.polys > me->totpoly || c.loops > me->totloop ||
      (edges && c.edges > me->totedge)) {
    return "the geometry needs more elements than the mesh's arrays hold";
  }
  // A missing array matters just when something would be written to it; mvert is needed in any
  // case, as positions is not empty here.
  if (me->mvert == nullptr || (c.polys > 0 && (me->mpoly == nullptr || me->mloop == nullptr)) ||
      (edges && c.edges > 0 && me->medge == nullptr)) {
    return "the mesh lacks an element array";
  }
  return nullptr;
}

}  // namespace

bool write_mesh_geometry(Mesh* me, const std::vector<卍Vector>& positions,
                         const std::vector<std::vector<int>>& polygons, const UVLists* uvs, bool edges,
                         bool with_uvs, bool materials) {
  // Runs before the refusal test, which needs the edge count. A refused call therefore still
  // replaces edge_list and poly_edge_lists, though the mesh stays untouched.
  if (edges) build_edges_from_polygons(polygons);
  GeometryCounts counts;
  counts.verts = static_cast<long long>(positions.size());
  counts.polys = static_cast<long long>(polygons.size());
  for (const std::vector<int>& corners : polygons) counts.loops += static_cast<long long>(corners.size());
  // Without edges this is the size of an earlier build; the test and the writes below then ignore
  // it.
  counts.edges = static_cast<long long>(edge_list.size());
  if (const char* why = geometry_refusal(me, positions, polygons, counts, edges)) {
    plat_printf(
        "★★★write_mesh_geometry: %s (%lld vertices, %lld polygons, %lld loops for a mesh of %d, %d, %d); "
        "mesh left as it was\n",
        why, counts.verts, counts.polys, counts.loops, me->totvert, me->totpoly, me->totloop);
    return false;
  }

  // Counts can stay or shrink here, never grow, and the next call measures against them: a mesh of
  // 8 vertices rewritten with 6 accepts at most 6 afterwards.
  me->totvert = static_cast<int>(counts.verts);
  me->totpoly = static_cast<int>(counts.polys);
  me->totloop = static_cast<int>(counts.loops);
  if (edges) me->totedge = static_cast<int>(counts.edges);

  for (std::size_t i = 0; i < positions.size(); ++i) {
    me->mvert[i].co[0] = positions[i].x;
    me->mvert[i].co[1] = positions[i].y;
    me->mvert[i].co[2] = positions[i].z;
  }
  if (edges) {
    for (std::size_t e = 0; e < edge_list.size(); ++e) {
      me->medge[e].v1 = edge_list[e].first;
      me->medge[e].v2 = edge_list[e].second;
    }
  }
  // Running sum of the corner counts: polygons of 4, 3 and 4 corners start at loops 0, 4 and 7,
  // without gaps.
  int loopstart = 0;
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const std::vector<int>& corners = polygons[p];
    MPoly& poly = me->mpoly[p];
    poly.loopstart = loopstart;
    poly.totloop = static_cast<int>(corners.size());
    for (std::size_t j = 0; j < corners.size(); ++j) {
      MLoop& loop = me->mloop[static_cast<std::size_t>(loopstart) + j];
      loop.v = corners[j];
      if (edges) loop.e = poly_edge_lists[p][j];
    }
    loopstart += poly.totloop;
  }
  if (materials && !material_index_lists.empty()) {
    // With a list shorter than the polygons, the remaining polygons keep the mat_nr they had.
    const std::size_t n = std::min(polygons.size(), material_index_lists.size());
    for (std::size_t p = 0; p < n; ++p) {
      me->mpoly[p].mat_nr = static_cast<short>(material_index_lists[p] & 0xFFFF);
    }
  }
  // Comes after the counts, polygons and loops, so the UV writer meets the new geometry.
  if (with_uvs) mesh_set_uv(me, uvs);

  // The legacy tessellation described the old geometry.
  me->mface = nullptr;
  me->mtface = nullptr;
  me->tface = nullptr;
  me->mcol = nullptr;
  me->texcomesh = nullptr;
  me->totface = 0;
  return true;
}

bool mesh_rebuild_from_lists(Mesh* me, bool edges, bool with_uvs, bool materials, bool smooth_all) {
  // Takes poly_vertex_lists in whichever layout it holds. If a collect left triangles there, a
  // mesh of one quad would need 2 polygons and 6 loops where it has 1 and 4, and is refused.
  if (!write_mesh_geometry(me, rebuild_vertex_positions, poly_vertex_lists, nullptr, edges, with_uvs,
                           materials)) {
    return false;
  }
  if (smooth_all) {
    // totpoly is already the new count, so the loop covers exactly the polygons just written.
    for (int p = 0; p < me->totpoly; ++p) {
      me->mpoly[p].flag = static_cast<char>(me->mpoly[p].flag | ME_SMOOTH);
    }
  }
  return true;
}
