// The mesh exports: counts, the object matrix, vertex positions, face
// centres and normals, UVs, deform weights and the geometry rewrite. The
// host fields each reads and writes are listed in the file it calls.
#include "BlenderLib/mesh/exports.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "BlenderLib/mesh/mesh_faces.h"
#include "BlenderLib/mesh/mesh_geometry.h"
#include "BlenderLib/mesh/mesh_polygons.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/mesh_weights.h"

namespace {

bool low_byte(int v) { return (v & 0xFF) != 0; }

}  // namespace

// totvert; 0 for an object without mesh data.
TARNIX_EXPORT int iVertNum凸(Object* ob) {
  const Mesh* me = mesh_of_object(ob);
  return me != nullptr ? std::max(me->totvert, 0) : 0;
}

// totpoly; 0 without mesh data or without polygon arrays.
TARNIX_EXPORT int iPolyNum凸(Object* ob) { return mesh_polygon_count(mesh_of_object(ob)); }

// The number of fan triangles: the sum over polygons of totloop - 2.
TARNIX_EXPORT int i三角面数(Object* ob) { return mesh_fan_triangle_count(mesh_of_object(ob)); }

// obmat row by row into out. Result 1.
TARNIX_EXPORT int o_f16(Object* ob, float out[16]) {
  std::memcpy(out, ob->obmat, sizeof(ob->obmat));
  return 1;
}

// 3 * totvert floats: every vertex position, object or world space.
TARNIX_EXPORT void mv_Lf3(Object* ob, int world, float* out) {
  mesh_read_positions_into(ob, low_byte(world), out);
}

// Writes totvert positions from co by the position rule.
TARNIX_EXPORT void Lf3_oCo(const float* co, Object* ob) { mesh_write_positions(ob, co, iVertNum凸(ob)); }

// Writes the first n positions (n clamped to totvert). Result: the number
// of vertices written.
TARNIX_EXPORT int Lf3_oCoSafe(const float* co, int n, Object* ob) { return mesh_write_positions(ob, co, n); }

// Rebuilds the polygon lists, then one centre per polygon into out.
TARNIX_EXPORT void mp_Lf3(Object* ob, float (*out)[3], int world, int triangles) {
  mesh_write_polygon_centres(ob, low_byte(world), low_byte(triangles), out);
}

// World-space face centres (polygons, or fan triangles) through out[i].
TARNIX_EXPORT void mp_Ψ2f(Object* ob, int triangles, float** out) {
  const std::vector<卍Vector> centres = ob_face_centres(ob, low_byte(triangles), true);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    out[i][0] = centres[i].x;
    out[i][1] = centres[i].y;
    out[i][2] = centres[i].z;
  }
}

// Face centres and unit normals (polygons, or fan triangles) into the two
// arrays. The fourth argument is not read.
TARNIX_EXPORT void ΔΔΔ收集面丅丄(Object* ob, int triangles, int world, int /*unused*/, float (*centres)[3],
                                 float (*normals)[3]) {
  collect_face_centres_normals(ob, low_byte(triangles), low_byte(world), true, true);
  mesh_copy_face_centres_normals(centres, normals);
}

// Fills the module's UV lists from the mesh. Result: the number of lists.
TARNIX_EXPORT int GetUV(Mesh* me, int triangles) { return mesh_get_uv(me, low_byte(triangles)); }

// Writes the module's UV lists (replaced first by lists when they hold any).
TARNIX_EXPORT void SetUV(Mesh* me, UVLists* lists) { mesh_set_uv(me, lists); }

// Writes the module's weight maps into the deform weights. Result: the
// number of maps.
TARNIX_EXPORT int VM_oDg(Object* ob) { return mesh_write_vertex_weights(ob); }

// Rewrites the whole geometry from the module's lists, refused when they do
// not fit the mesh.
TARNIX_EXPORT void 重属性网(Mesh* me, int edges, int uvs, int materials, int smoothAll) {
  mesh_rebuild_from_lists(me, low_byte(edges), low_byte(uvs), low_byte(materials), low_byte(smoothAll));
}
