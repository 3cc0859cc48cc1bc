// Face centres and face normals of a mesh object, in object or world space.
//
// A face is a polygon or a fan triangle. Corner positions follow the
// position rule (mesh_positions.h); world space maps each point by obmat.
//
// Reads what mesh_positions.h and mesh_polygons.h read; writes nothing of
// the host.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "KestoLib/math/vector.h"

// The faces of the last collect_face_centres_normals, three parallel lists.
struct FaceCentreLists {
  std::vector<卍Vector> centres;               // mean of the corners
  std::vector<std::vector<卍Vector>> corners;  // corner positions, list order
  std::vector<卍Vector> normals;               // unit normal, or zero
};
extern FaceCentreLists face_centres;

// Polygon centres from MPoly/MLoop (one per polygon), or with triangles the
// centroids of the fan triangles (corner 0, j - 1, j for each j >= 2, in
// polygon order). A polygon without corners has its centre at (0, 0, 0) in
// object space. Leaves the module lists alone.
std::vector<卍Vector> ob_face_centres(Object* ob, bool triangles, bool world);

// build_polygon_lists(ob, triangles), then the centre of every polygon of
// poly_vertex_lists into r_out (one triple per polygon, mesh_polygon_count
// of them). Result: the number of triples written.
int mesh_write_polygon_centres(Object* ob, bool world, bool triangles, float (*r_out)[3]);

// Refills face_centres when collect or with_normals is set:
// 1. poly_vertex_lists and (with triangles) fan_triangles are rebuilt unless
//    both were built from this mesh as it is now;
// 2. with triangles, poly_vertex_lists becomes a copy of fan_triangles, and
//    stays so after the call (for later readers of the lists);
// 3. one face per entry of poly_vertex_lists: centre, corners and, with
//    with_normals, the normal. With four or more corners the normal is
//    (c0 - c2) x (c1 - c3), with three (c0 - c1) x (c1 - c2); zero when
//    either difference or the product is too short to have a direction. A
//    face of fewer than three corners takes the normal of the face before
//    it; the first face of a call, the zero vector.
void collect_face_centres_normals(Object* ob, bool triangles, bool world, bool collect, bool with_normals);

// Centre i and normal i of face_centres into r_centres[i] and r_normals[i].
// Result: the number of faces.
int mesh_copy_face_centres_normals(float (*r_centres)[3], float (*r_normals)[3]);
