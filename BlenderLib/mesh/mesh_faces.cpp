// Reads the positions (mesh_positions.h) and the polygons (mesh_polygons.h)
// of the mesh; writes nothing of the host.
#include "BlenderLib/mesh/mesh_faces.h"

#include <cmath>
#include <cstddef>

#include "BlenderLib/mesh/mesh_polygons.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/math/unit_cross.h"

constinit FaceCentreLists face_centres{};

namespace {

卍Vector mean(const 卍Vector& sum, int count) {
  // A face without corners gets the zero vector here instead of a division by zero.
  if (count == 0) return zero_vec;
  const float n = static_cast<float>(count);
  return 卍Vector{sum.x / n, sum.y / n, sum.z / n, 0.0f};
}

void add_to(卍Vector& sum, const 卍Vector& p) {
  sum.x += p.x;
  sum.y += p.y;
  sum.z += p.z;
}

卍Vector maybe_world(const Object* ob, bool world, const 卍Vector& p) {
  return world ? ob_point_to_world(ob, p) : p;
}

void store_f3(const 卍Vector& v, float r_f3[3]) {
  r_f3[0] = v.x;
  r_f3[1] = v.y;
  r_f3[2] = v.z;
}

// Lists of ob's mesh in the wanted layout, built unless they already are.
void ensure_polygon_lists(Object* ob, bool triangles) {
  const Mesh* me = mesh_of_object(ob);
  // The lists are reused when both the noted owner and layout and the current face count agree;
  // the count catches a mesh whose polygons changed in number since the build.
  const bool polygons_held = mesh_list_owner_matches(poly_vertex_lists_owner, me, PolyListLayout::polygons) &&
                             poly_vertex_lists.size() == static_cast<std::size_t>(mesh_polygon_count(me));
  const bool triangles_held =
      mesh_list_owner_matches(fan_triangles_owner, me, PolyListLayout::fan_triangles) &&
      fan_triangles.size() == static_cast<std::size_t>(mesh_fan_triangle_count(me));
  if (!polygons_held || (triangles && !triangles_held)) build_polygon_lists(ob, triangles);
  if (!triangles) return;

  // From here poly_vertex_lists holds triangles: a quad and a triangle, 2 polygons, become 3
  // entries. The loops in collect_face_centres_normals can then treat both layouts alike.
  resize_reserve(static_cast<int>(fan_triangles.size()), poly_vertex_lists);
  for (std::size_t t = 0; t < fan_triangles.size(); ++t) {
    poly_vertex_lists[t].assign(fan_triangles[t].begin(), fan_triangles[t].end());
  }
  // Notes the new layout so that the next call does not take these entries for polygons. The size
  // could not tell them apart on a mesh made of triangles alone, where both counts are equal.
  poly_vertex_lists_note_filled(me, PolyListLayout::fan_triangles);
}

}  // namespace

std::vector<卍Vector> ob_face_centres(Object* ob, bool triangles, bool world) {
  std::vector<卍Vector> centres;
  const Mesh* me = mesh_of_object(ob);
  const int polygons = mesh_polygon_count(me);
  if (polygons == 0) return centres;
  const MeshPositionSource source = mesh_position_source(ob);
  centres.reserve(static_cast<std::size_t>(triangles ? mesh_fan_triangle_count(me) : polygons));

  for (int i = 0; i < polygons; ++i) {
    const int n = mesh_polygon_corner_count(me, i);
    if (!triangles) {
      卍Vector sum = zero_vec;
      for (int j = 0; j < n; ++j) add_to(sum, mesh_read_position(source, mesh_polygon_corner(me, i, j)));
      centres.push_back(maybe_world(ob, world, mean(sum, n)));
      continue;
    }
    // A pentagon gives the corner triples (0, 1, 2), (0, 2, 3) and (0, 3, 4); a polygon of fewer
    // than three corners gives none.
    for (int j = 2; j < n; ++j) {
      卍Vector sum = mesh_read_position(source, mesh_polygon_corner(me, i, 0));
      add_to(sum, mesh_read_position(source, mesh_polygon_corner(me, i, j - 1)));
      add_to(sum, mesh_read_position(source, mesh_polygon_corner(me, i, j)));
      centres.push_back(maybe_world(ob, world, mean(sum, 3)));
    }
  }
  return centres;
}

int mesh_write_polygon_centres(Object* ob, bool world, bool triangles, float (*r_out)[3]) {
  // Rebuilt without asking what is held, since an earlier collect_face_centres_normals may have
  // left triangles in poly_vertex_lists, and r_out has room for one triple per polygon.
  build_polygon_lists(ob, triangles);
  const MeshPositionSource source = mesh_position_source(ob);
  const int faces = static_cast<int>(poly_vertex_lists.size());
  for (int i = 0; i < faces; ++i) {
    const std::vector<int>& corners = poly_vertex_lists[static_cast<std::size_t>(i)];
    卍Vector sum = zero_vec;
    for (int v : corners) add_to(sum, mesh_read_position(source, v));
    store_f3(maybe_world(ob, world, mean(sum, static_cast<int>(corners.size()))), r_out[i]);
  }
  return faces;
}

void collect_face_centres_normals(Object* ob, bool triangles, bool world, bool collect, bool with_normals) {
  if (!collect && !with_normals) return;
  ensure_polygon_lists(ob, triangles);

  const int faces = static_cast<int>(poly_vertex_lists.size());
  // All three lists get the same length even without normals, because
  // mesh_copy_face_centres_normals indexes centres and normals by the count of centres.
  resize_reserve(faces, face_centres.centres);
  resize_reserve(faces, face_centres.corners);
  resize_reserve(faces, face_centres.normals);
  const MeshPositionSource source = mesh_position_source(ob);

  // Carries the last computed normal forward: for faces of 4, 2 and 3 corners, the second takes
  // the normal of the first and the third computes its own.
  卍Vector previous_normal = zero_vec;
  for (int f = 0; f < faces; ++f) {
    const std::size_t fi = static_cast<std::size_t>(f);
    const std::vector<int>& face = poly_vertex_lists[fi];
    std::vector<卍Vector>& corners = face_centres.corners[fi];
    corners.resize(face.size());
    卍Vector sum = zero_vec;
    for (std::size_t j = 0; j < face.size(); ++j) {
      const 卍Vector p = mesh_read_position(source, face[j]);
      add_to(sum, p);
      corners[j] = maybe_world(ob, world, p);
    }
    // The mean is taken in object space and mapped once; for an affine matrix that equals the mean
    // of the mapped corners.
    face_centres.centres[fi] = maybe_world(ob, world, mean(sum, static_cast<int>(face.size())));
    if (!with_normals) continue;
    // The corners are already in the wanted space, so a world-space normal comes straight from
    // world positions and needs no separate transform, even under uneven scale.
    if (corners.size() >= 3) previous_normal = face_corner_normal(corners);
    face_centres.normals[fi] = previous_normal;
  }
}

// Copies what the last collect left, so both arrays need room for that call's faces: fan triangles
// if it was asked for triangles, else polygons.
int mesh_copy_face_centres_normals(float (*r_centres)[3], float (*r_normals)[3]) {
  const int faces = static_cast<int>(face_centres.centres.size());
  for (int i = 0; i < faces; ++i) {
    store_f3(face_centres.centres[static_cast<std::size_t>(i)], r_centres[i]);
    store_f3(face_centres.normals[static_cast<std::size_t>(i)], r_normals[i]);
  }
  return faces;
}
