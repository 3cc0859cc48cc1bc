// The module's per-polygon vertex lists and fan triangles of a mesh, and
// which mesh and layout they were built from.
//
// The lists live for the whole process and are refilled in place. Other
// code (the topology builder, the path collectors) also fills
// poly_vertex_lists; they hold the lists of the last mesh given, and the
// owner records say which one, so that no routine indexes one mesh with the
// lists of another (a count that happens to match proves nothing).
//
// Reads Mesh.mpoly, .mloop, .totpoly, .totloop, MPoly.loopstart, .totloop
// and MLoop.v; writes nothing of the host.
#pragma once

#include <array>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

// What poly_vertex_lists (or fan_triangles) hold.
enum class PolyListLayout {
  none,           // nothing built yet, or lists of no known mesh
  polygons,       // one list per polygon, corners in loop order
  fan_triangles,  // one triple per fan triangle (collect_face_centres_normals)
  other,          // filled by another routine from the mesh named
};

// The mesh the lists were built from, with the arrays and counts it had
// then: the host replaces the arrays when it changes the topology.
struct MeshListOwner {
  const Mesh* mesh = nullptr;
  const MPoly* mpoly = nullptr;
  const MLoop* mloop = nullptr;
  int totpoly = 0;
  int totloop = 0;
  PolyListLayout layout = PolyListLayout::none;
};

// One int list per polygon (or per fan triangle, see PolyListLayout).
extern std::vector<std::vector<int>> poly_vertex_lists;
extern MeshListOwner poly_vertex_lists_owner;
// (corner 0, corner j - 1, corner j) for each corner j >= 2 of each polygon,
// in polygon order.
extern std::vector<std::array<int, 3>> fan_triangles;
extern MeshListOwner fan_triangles_owner;

// The owner record of me as it is now.
MeshListOwner mesh_list_owner(const Mesh* me, PolyListLayout layout);
// True when owner names me, unchanged since, with that layout.
bool mesh_list_owner_matches(const MeshListOwner& owner, const Mesh* me, PolyListLayout layout);
// Code that fills poly_vertex_lists itself records the mesh and layout here
// (me NULL: lists of no mesh).
void poly_vertex_lists_note_filled(const Mesh* me, PolyListLayout layout);

// Polygons that can be read: totpoly, or 0 when the mesh has no MPoly or no
// MLoop array (or me is NULL).
int mesh_polygon_count(const Mesh* me);
// Corners of polygon i (0 for a negative totloop).
int mesh_polygon_corner_count(const Mesh* me, int i);
// MLoop.v of corner j of polygon i.
int mesh_polygon_corner(const Mesh* me, int i, int j);
// The sum over polygons of totloop - 2, polygons of fewer than three corners
// counting 0.
int mesh_fan_triangle_count(const Mesh* me);

// Rebuilds poly_vertex_lists from ob's mesh (one list per polygon), and with
// triangles fan_triangles too; without triangles fan_triangles is left as
// it is. Lists of no polygon for an object without mesh data.
void build_polygon_lists(Object* ob, bool triangles);
