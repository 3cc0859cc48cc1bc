// Reads Mesh.mpoly, .mloop, .totpoly, .totloop, MPoly.loopstart, .totloop
// and MLoop.v; writes nothing of the host.
#include "BlenderLib/mesh/mesh_polygons.h"

#include <algorithm>
#include <cstddef>

#include "BlenderLib/mesh/mesh_positions.h"
#include "KestoLib/container/containers.h"

// Flattens a mesh's polygons into one vertex list each and, on request, into fan triangles, held
// in process-wide lists. The counting helpers turn negative counts and absent arrays into 0, and
// build_polygon_lists uses them both to size the lists and to bound its loops, so the two agree. A
// build ends by stamping an owner record, which mesh_list_owner_matches compares with the mesh's
// present arrays and counts.
constinit std::vector<std::vector<int>> poly_vertex_lists;
constinit MeshListOwner poly_vertex_lists_owner{};
constinit std::vector<std::array<int, 3>> fan_triangles;
constinit MeshListOwner fan_triangles_owner{};

MeshListOwner mesh_list_owner(const Mesh* me, PolyListLayout layout) {
  MeshListOwner owner;
  owner.layout = layout;
  if (me == nullptr) return owner;
  owner.mesh = me;
  owner.mpoly = me->mpoly;
  owner.mloop = me->mloop;
  owner.totpoly = me->totpoly;
  owner.totloop = me->totloop;
  return owner;
}

bool mesh_list_owner_matches(const MeshListOwner& owner, const Mesh* me, PolyListLayout layout) {
  // The NULL test comes first because a record made for no mesh also holds a NULL mesh and would
  // otherwise match.
  if (me == nullptr || owner.mesh != me || owner.layout != layout) return false;
  return owner.mpoly == me->mpoly && owner.mloop == me->mloop && owner.totpoly == me->totpoly &&
         owner.totloop == me->totloop;
}

void poly_vertex_lists_note_filled(const Mesh* me, PolyListLayout layout) {
  poly_vertex_lists_owner = mesh_list_owner(me, layout);
}

int mesh_polygon_count(const Mesh* me) {
  if (me == nullptr || me->mpoly == nullptr || me->mloop == nullptr) return 0;
  return std::max(me->totpoly, 0);
}

// Does not check i or the array: i must lie below mesh_polygon_count, which is 0 when mpoly or
// mloop is NULL.
int mesh_polygon_corner_count(const Mesh* me, int i) { return std::max(me->mpoly[i].totloop, 0); }

int mesh_polygon_corner(const Mesh* me, int i, int j) { return me->mloop[me->mpoly[i].loopstart + j].v; }

int mesh_fan_triangle_count(const Mesh* me) {
  const int polygons = mesh_polygon_count(me);
  int count = 0;
  // A quad adds 2 and a triangle 1; the inner max keeps a two-corner polygon from subtracting.
  for (int i = 0; i < polygons; ++i) count += std::max(mesh_polygon_corner_count(me, i) - 2, 0);
  return count;
}

void build_polygon_lists(Object* ob, bool triangles) {
  const Mesh* me = mesh_of_object(ob);
  const int polygons = mesh_polygon_count(me);
  // Resized rather than cleared, so that each list keeps its storage.
  resize_reserve(polygons, poly_vertex_lists);
  // Must use the same corner counts as the loop below, which stores triangles by index without a
  // bounds check.
  if (triangles) resize_reserve(mesh_fan_triangle_count(me), fan_triangles);

  std::size_t next_triangle = 0;
  for (int i = 0; i < polygons; ++i) {
    std::vector<int>& corners = poly_vertex_lists[static_cast<std::size_t>(i)];
    const int n = mesh_polygon_corner_count(me, i);
    corners.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
      corners[static_cast<std::size_t>(j)] = mesh_polygon_corner(me, i, j);
      // Corners 5, 6, 7, 8 give (5, 6, 7) at j = 2 and (5, 7, 8) at j = 3; the earlier corners it
      // needs are already stored.
      if (triangles && j >= 2) {
        fan_triangles[next_triangle++] = {corners[0], corners[static_cast<std::size_t>(j - 1)],
                                          corners[static_cast<std::size_t>(j)]};
      }
    }
  }
  poly_vertex_lists_owner = mesh_list_owner(me, PolyListLayout::polygons);
  if (triangles) fan_triangles_owner = mesh_list_owner(me, PolyListLayout::fan_triangles);
}
