// Reads Object.type, .data, .shapenr, .obmat and the mesh or curve records
// listed in the header; writes Object.obmat, .loc, .size, .rot and x, y, z
// of the positions, and only after every check has passed.
#include "BlenderLib/object/origin_to_selection.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "BlenderLib/curve/curve_positions.h"
#include "BlenderLib/mesh/mesh_polygons.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "KestoLib/math/matrix.h"
#include "KestoLib/transform/axis_ops.h"
#include "KestoLib/transform/frame_axes.h"
#include "platform/plat_console.h"

namespace {

// Below this the frame's X axis lies along world Z: its first and last
// Euler angles turn about one axis, and the first takes the whole turn.
constexpr float euler_gimbal_limit = 1e-6f;

// The frame keeps its Z axis (the selection's normal) and gets an X axis
// perpendicular to it, so that it is a rotation.
constexpr int frame_axis_made_perpendicular = 0;

// The positions of one call. Nothing is written until the frame exists.
struct OriginPositions {
  std::vector<float*> targets;  // where x, y, z of each position are written
  std::vector<卍Vector> co;      // object space; world space after a bake
  std::vector<char> selected;
  float matrix[16] = {};  // co to world: Object.obmat, the identity after a bake
};

卍Vector add(const 卍Vector& a, const 卍Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
卍Vector divided(const 卍Vector& v, float d) { return {v.x / d, v.y / d, v.z / d, 0.0f}; }
卍Vector midpoint(const 卍Vector& a, const 卍Vector& b) { return divided(add(a, b), 2.0f); }

// p.x row 0 + p.y row 1 + p.z row 2 (+ row 3 for a point) of m.
卍Vector map_direction(const float m[16], const 卍Vector& v) {
  return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
          v.x * m[2] + v.y * m[6] + v.z * m[10], 0.0f};
}
卍Vector map_point(const float m[16], const 卍Vector& p) {
  const 卍Vector d = map_direction(m, p);
  return {d.x + m[12], d.y + m[13], d.z + m[14], 0.0f};
}

// [SECTION] Positions

bool gather_mesh(Object* ob, OriginPositions& r) {
  const MeshPositionSource source = mesh_position_source(ob);
  if (source.mesh == nullptr) return false;
  if (source.count < source.totvert) {
    plat_printf("★★ 轴到所选: %d of %d vertices have a position to rewrite (%s): nothing changed\n", source.count,
                source.totvert, source.key_block != nullptr ? "the shape key is shorter" : "no vertex array");
    return false;
  }
  const MVert* mvert = source.mesh->mvert;
  for (int i = 0; i < source.totvert; ++i) {
    float* co = mesh_position_address(source, i);
    r.targets.push_back(co);
    r.co.push_back({co[0], co[1], co[2], 0.0f});
    r.selected.push_back(mvert != nullptr && (mvert[i].flag & SELECT) != 0);
  }
  return true;
}

bool gather_curve(Object* ob, OriginPositions& r) {
  if (curve_of_object(ob) == nullptr) return false;
  std::vector<CurvePointRef> points;
  if (!curve_point_positions(ob, points)) return false;
  for (const CurvePointRef& p : points) {
    r.targets.push_back(p.co);
    r.co.push_back({p.co[0], p.co[1], p.co[2], 0.0f});
    r.selected.push_back(p.selected);
  }
  return true;
}

// The world matrix goes into the positions; they are then in world space.
void bake(OriginPositions& w) {
  for (卍Vector& p : w.co) p = map_point(w.matrix, p);
  const Matrix44 identity;
  std::memcpy(w.matrix, identity.m, sizeof w.matrix);
}

// [SECTION] Frames

// The mean of the selected positions (zero when none is selected), taken
// to world space as the frame's origin; the axes stay the identity's.
void mean_frame(const OriginPositions& w, Matrix44& r_frame) {
  卍Vector sum = zero_vec;
  int count = 0;
  for (std::size_t i = 0; i < w.co.size(); ++i) {
    if (!w.selected[i]) continue;
    sum = add(sum, w.co[i]);
    ++count;
  }
  const 卍Vector g = count > 0 ? divided(sum, static_cast<float>(count)) : zero_vec;
  const 卍Vector origin = map_point(w.matrix, g);
  r_frame.m[12] = origin.x;
  r_frame.m[13] = origin.y;
  r_frame.m[14] = origin.z;
}

std::vector<int> selected_edges(const Mesh& me) {
  std::vector<int> edges;
  if (me.medge == nullptr) return edges;
  for (int e = 0; e < me.totedge; ++e) {
    if ((me.medge[e].flag & SELECT) != 0) edges.push_back(e);
  }
  return edges;
}

std::vector<int> selected_faces(const Mesh& me) {
  std::vector<int> faces;
  const int polygons = mesh_polygon_count(&me);
  for (int p = 0; p < polygons; ++p) {
    if ((me.mpoly[p].flag & ME_FACE_SEL) != 0) faces.push_back(p);
  }
  return faces;
}

bool position_of(const OriginPositions& w, int v, 卍Vector& r) {
  if (v < 0 || static_cast<std::size_t>(v) >= w.co.size()) return false;
  r = w.co[static_cast<std::size_t>(v)];
  return true;
}

bool edge_ends(const Mesh& me, const OriginPositions& w, int e, 卍Vector& r_a, 卍Vector& r_b) {
  if (position_of(w, me.medge[e].v1, r_a) && position_of(w, me.medge[e].v2, r_b)) return true;
  plat_printf("★★ 轴到所选: the selected edge %d names a vertex outside the mesh: nothing changed\n", e);
  return false;
}

// The first four corners of face p, read within the face's own loops.
bool face_corners(const Mesh& me, const OriginPositions& w, int p, 卍Vector r_corners[4]) {
  const MPoly& poly = me.mpoly[p];
  if (poly.totloop < 4) {
    plat_printf("★★ 轴到所选: the selected face %d has %d corners, a frame needs four: nothing changed\n", p,
                poly.totloop);
    return false;
  }
  bool inside = poly.loopstart >= 0 && poly.loopstart <= me.totloop - 4;
  for (int j = 0; inside && j < 4; ++j) inside = position_of(w, me.mloop[poly.loopstart + j].v, r_corners[j]);
  if (!inside) {
    plat_printf("★★ 轴到所选: the selected face %d names loops or vertices outside the mesh: nothing changed\n", p);
  }
  return inside;
}

// The axes of a frame before the world matrix turns them, and its origin,
// all in the positions' space.
struct FrameInputs {
  卍Vector x;
  卍Vector z;
  卍Vector origin;
};

// The normal of a quad: the cross product of its diagonals, normalised.
卍Vector quad_normal(const 卍Vector c[4]) {
  return axis_normalized(axis_cross(axis_sub(c[0], c[2]), axis_sub(c[1], c[3])));
}

bool two_edge_inputs(const Mesh& me, const OriginPositions& w, const std::vector<int>& edges, FrameInputs& r) {
  卍Vector a, b, c, d;
  if (!edge_ends(me, w, edges[0], a, b) || !edge_ends(me, w, edges[1], c, d)) return false;
  const 卍Vector first = midpoint(a, b);
  const 卍Vector second = midpoint(c, d);
  r.z = axis_normalized(axis_cross(axis_sub(a, c), axis_sub(b, d)));
  r.x = axis_sub(second, first);
  r.origin = midpoint(first, second);
  return true;
}

bool one_face_inputs(const Mesh& me, const OriginPositions& w, int face, FrameInputs& r) {
  卍Vector p[4];
  if (!face_corners(me, w, face, p)) return false;
  const 卍Vector near_side = midpoint(p[0], p[1]);
  const 卍Vector far_side = midpoint(p[2], p[3]);
  r.z = quad_normal(p);
  r.x = axis_sub(far_side, near_side);
  r.origin = midpoint(near_side, far_side);
  return true;
}

卍Vector corner_mean(const 卍Vector c[4]) { return divided(add(add(add(c[0], c[1]), c[2]), c[3]), 4.0f); }

bool two_face_inputs(const Mesh& me, const OriginPositions& w, const std::vector<int>& faces, FrameInputs& r) {
  卍Vector q[4], s[4];
  if (!face_corners(me, w, faces[0], q) || !face_corners(me, w, faces[1], s)) return false;
  const 卍Vector c0 = corner_mean(q);
  const 卍Vector c1 = corner_mean(s);
  r.z = quad_normal(q);
  r.x = axis_sub(c1, c0);
  r.origin = midpoint(c0, c1);
  return true;
}

// The frame of a mesh's selection: two edges, else one face, else two faces
// (the first case that matches); the identity when none does. False, with
// the object to be left as it is, when the case's inputs cannot be read or
// give no frame (matrix44_from_axes prints its line).
bool selection_frame(const Mesh& me, const OriginPositions& w, Matrix44& r_frame) {
  const std::vector<int> edges = selected_edges(me);
  const std::vector<int> faces = selected_faces(me);
  FrameInputs in;
  bool read = false;
  if (edges.size() == 2) {
    read = two_edge_inputs(me, w, edges, in);
  } else if (faces.size() == 1) {
    read = one_face_inputs(me, w, faces[0], in);
  } else if (faces.size() == 2) {
    read = two_face_inputs(me, w, faces, in);
  } else {
    return true;
  }
  if (!read) return false;
  const 卍Vector x = map_direction(w.matrix, in.x);
  const 卍Vector z = map_direction(w.matrix, in.z);
  const 卍Vector origin = map_point(w.matrix, in.origin);
  const float position[3] = {origin.x, origin.y, origin.z};
  matrix44_from_axes(r_frame, &x, nullptr, &z, position, &frame_axis_made_perpendicular, nullptr);
  // A frame has 1 in its last float; the all-zero matrix of no frame has 0.
  return r_frame.m[15] != 0.0f;
}

// [SECTION] Writes

void write_transform(Object* ob, const Matrix44& frame) {
  const float* f = frame.m;
  std::memcpy(&ob->obmat[0][0], f, sizeof ob->obmat);
  for (int i = 0; i < 3; ++i) {
    ob->loc[i] = f[12 + i];
    ob->size[i] = vec_length(卍Vector{f[4 * i], f[4 * i + 1], f[4 * i + 2], 0.0f});
  }
  const float cy = std::sqrt(f[0] * f[0] + f[1] * f[1]);
  if (cy < euler_gimbal_limit) {
    ob->rot[0] = std::atan2(-f[9], f[5]);
    ob->rot[1] = std::atan2(-f[2], cy);
    ob->rot[2] = 0.0f;
  } else {
    ob->rot[0] = std::atan2(f[6], f[10]);
    ob->rot[1] = std::atan2(-f[2], cy);
    ob->rot[2] = std::atan2(f[1], f[0]);
  }
}

// Every position, selected or not, re-expressed in the frame: its world
// place stays.
void rewrite_positions(const OriginPositions& w, const Matrix44& frame) {
  Matrix44 inverse;
  matrix44_from_inverse(frame.m, inverse);
  for (std::size_t i = 0; i < w.co.size(); ++i) {
    vec_to_f3(map_point(inverse.m, map_point(w.matrix, w.co[i])), w.targets[i]);
  }
}

}  // namespace

void object_origin_to_selection(Object* ob, bool align_to_selection, bool apply_first) {
  if (ob == nullptr) return;
  const bool mesh = ob->type == OB_MESH;
  OriginPositions w;
  std::memcpy(w.matrix, &ob->obmat[0][0], sizeof w.matrix);
  Matrix44 frame;  // the identity

  if (mesh || ob->type == OB_CURVE) {
    if (!(mesh ? gather_mesh(ob, w) : gather_curve(ob, w))) return;
    if (mesh && apply_first) bake(w);
    if (mesh && align_to_selection) {
      if (!selection_frame(*mesh_of_object(ob), w, frame)) return;
    } else {
      mean_frame(w, frame);
    }
  }
  write_transform(ob, frame);
  rewrite_positions(w, frame);
}
