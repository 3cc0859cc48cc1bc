// Reads the mesh's polygons, loops, vertex flags and positions; writes the
// positions of three corners through their PathPoint.coords only.
#include "tools/矩形/rectangle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "BlenderLib/mesh/mesh_polygons.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/tolerances.h"
#include "KestoLib/transform/axis_ops.h"
#include "KestoLib/transform/perpendicular.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"

namespace {

constexpr int quad_corners = 4;
constexpr int report_line = 42;
constexpr double right_angle = 1.5707963267948966;  // radians
// Worse than any angle can be from a right one: the first corner is taken.
constexpr float initial_deviation = 10000.0f;

using Corners = std::array<PathPoint, quad_corners>;

int wrap(int i) { return (i + quad_corners) % quad_corners; }

卍Vector corner(const Corners& c, int i) { return path_point_position(c[static_cast<std::size_t>(wrap(i))]); }


void report_not_one_quad() {
  report_assert_failure("you only can select ONE face!!", "◆", "iSize!=4", report_line, U8("Δ矩形"), "矩形", nullptr);
}

// The first polygon with ME_FACE_SEL, or -1.
int first_selected_face(const Mesh* me) {
  const int polygons = mesh_polygon_count(me);
  for (int p = 0; p < polygons; ++p) {
    if ((me->mpoly[p].flag & ME_FACE_SEL) != 0) return p;
  }
  return -1;
}

// Corner k := the selected vertex that is corner k of the face. False when
// the face has not exactly four corners or one of them is not selected.
bool match_corners(int face, Corners& r_corners) {
  const std::vector<int>& vertices = poly_vertex_lists[static_cast<std::size_t>(face)];
  if (vertices.size() != quad_corners) return false;
  for (int k = 0; k < quad_corners; ++k) {
    const int v = vertices[static_cast<std::size_t>(k)];
    const auto found = std::find_if(selected_vertex_set.begin(), selected_vertex_set.end(),
                                    [v](const PathPoint& p) { return p.vertex_index == v; });
    if (found == selected_vertex_set.end() || found->coords == nullptr) return false;
    r_corners[static_cast<std::size_t>(k)] = *found;
  }
  return true;
}

// The corner whose angle deviates least from a right angle (the first of
// equals), or -1 when no deviation compares (non-finite coordinates).
int anchor_corner(const Corners& c) {
  float best = initial_deviation;
  int anchor = -1;
  for (int i = 0; i < quad_corners; ++i) {
    const 卍Vector a = axis_normalized(axis_sub(corner(c, i - 1), corner(c, i)));
    const 卍Vector b = axis_normalized(axis_sub(corner(c, i + 1), corner(c, i)));
    const float dot = std::clamp(axis_dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    const double deviation = std::fabs(static_cast<double>(angle) - right_angle);
    if (best > deviation) {
      best = static_cast<float>(deviation);
      anchor = i;
    }
  }
  return anchor;
}

// Rebuilds corners c + 1, c + 2 and c + 3 from the anchor c, each
// perpendicular to the edge before it, in the plane of the anchor's edges.
void square_from_anchor(Corners& corners, int c) {
  const 卍Vector e1 = axis_sub(corner(corners, c - 1), corner(corners, c));
  const 卍Vector e2 = axis_sub(corner(corners, c), corner(corners, c + 1));
  const 卍Vector normal = axis_normalized(axis_cross(e1, e2));
  const float length_prev = vec_length(axis_sub(corner(corners, c - 1), corner(corners, c)));
  const float length_next = vec_length(axis_sub(corner(corners, c + 1), corner(corners, c)));
  const float* lengths[3] = {nullptr, &length_prev, &length_next};

  for (int s = 0; s < 3; ++s) {
    const int d = wrap(c + s);
    const 卍Vector here = corner(corners, d);
    float back[3];
    float ahead[3];
    vec_to_f3(axis_sub(corner(corners, d - 1), here), back);
    vec_to_f3(axis_sub(corner(corners, d + 1), here), ahead);
    const 卍Vector r = perpendicular_of_length(normal, back, ahead, lengths[s]);
    if (axis_dot(r, r) < geo_zero_length_squared) continue;
    const 卍Vector moved{here.x + r.x, here.y + r.y, here.z + r.z, 0.0f};
    vec_to_f3(moved, corners[static_cast<std::size_t>(wrap(d + 1))].coords);
  }
}

}  // namespace

void mesh_square_selected_quad(Object* ob) {
  if (ob == nullptr || ob->type != OB_MESH) return;
  const Mesh* me = mesh_of_object(ob);
  if (me == nullptr) return;
  const int face = first_selected_face(me);
  if (face < 0) return;

  build_polygon_lists(ob, false);
  collect_selected_vertices(ob);
  Corners corners;
  if (selected_vertex_set.size() != quad_corners || !match_corners(face, corners)) {
    report_not_one_quad();
    return;
  }
  const int anchor = anchor_corner(corners);
  if (anchor < 0) return;
  square_from_anchor(corners, anchor);
}
