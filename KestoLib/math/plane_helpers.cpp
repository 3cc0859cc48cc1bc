/*
 * Snaps a normal to a coordinate axis, scales a polygon about its centroid and drops points or
 * curve nodes onto a plane. The polygon routine works in one file-level list that its next call
 * overwrites, so it is not re-entrant. Both projections use the header's offset formula, the list
 * form through the template and the curve form in its own loop.
 */
#include "KestoLib/math/plane_helpers.h"

#include <cmath>

#include "KestoLib/math/tolerances.h"
#include "KestoLib/transform/axis_ops.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"

namespace {

// The source the reports name: the vector-maths header.
constexpr const char* plane_source_path = "KestoLib/math/VRM_math_v";

// The working polygon of V丅Δ缩小面, kept for the life of the process.
constinit std::vector<卍Vector> plane_shrink_scratch;

}  // namespace

void 自动XYZ轴(卍Vector& normal, 卍Vector* r_copy) {
  if (axis_dot(normal, normal) < geo_zero_length_squared) {
    report_assert_failure("__", "◆", "Φ__.卩〇()", 811, U8("自动XYZ轴"), plane_source_path, nullptr);
    return;
  }
  const float dx = axis_dot(normal, axis_x);
  const float dy = axis_dot(normal, axis_y);
  const float dz = axis_dot(normal, axis_z);

  // Strict comparisons: a tie keeps the earlier axis.
  const 卍Vector* winner = &axis_x;
  float best = std::fabs(dx);
  if (std::fabs(dy) > best) {
    winner = &axis_y;
    best = std::fabs(dy);
  }
  // Magnitudes decide, so (0.5, -0.8, 0.3) gives +Y: 0.8 beats 0.5, and 0.3 does not beat 0.8.
  if (std::fabs(dz) > best) winner = &axis_z;

  normal.x = winner->x;
  normal.y = winner->y;
  normal.z = winner->z;
  if (r_copy != nullptr) {
    r_copy->x = winner->x;
    r_copy->y = winner->y;
    r_copy->z = winner->z;
  }
}

std::vector<卍Vector> V丅Δ缩小面(const std::vector<卍Vector>& polygon, float factor) {
  plane_shrink_scratch = polygon;
  std::vector<卍Vector>& points = plane_shrink_scratch;
  if (points.size() < 2) {
    report_assert_failure("__", "◆", "V丅.size()<2", 930, U8("V丅Δ缩小面"), plane_source_path, nullptr);
    return points;
  }

  卍Vector centre = vec_list_sum(points);
  const float count = static_cast<float>(points.size());
  // The size check above keeps count at 2 or more, so the division is defined.
  centre = vec_from_float3(centre.x / count, centre.y / count, centre.z / count);

  for (卍Vector& p : points) {
    const 卍Vector d = vec_from_float3(p.x - centre.x, p.y - centre.y, p.z - centre.z);
    const float length = vec_length(d);
    // Below the minimum length u is zero, which drops the length term and leaves the centre.
    // Otherwise a point 2 away with factor 0.999 ends 1.998 away.
    const 卍Vector u = axis_normalized(d);
    p.x = centre.x + u.x * length * factor;
    p.y = centre.y + u.y * length * factor;
    p.z = centre.z + u.z * length * factor;
  }
  return points;
}

void project_path_points_to_plane(const float normal[3], const 卍Vector& origin, std::vector<卍Vector>& r_points) {
  project_points_to_plane(normal, origin, r_points);
}

void project_curve_nodes_to_plane(const 卍Vector& normal, const 卍Vector& origin, 卍贝兹2次& curve) {
  float n[3];
  vec_to_f3(normal, n);
  for (int i = 0; i < curve.isize; i++) {
    CurveNode* node = bezier2_at(curve, i);
    卍Vector& p = node->position;
    // A reference, so the additions below move the node itself. With n = (0, 0, 1), origin z 2 and
    // p.z 5, a is -3 and p.z becomes 2.
    const float a = plane_offset_along_normal(n, origin, p);
    if (a == 0.0f) continue;
    p.x += a * n[0];
    p.y += a * n[1];
    p.z += a * n[2];
  }
}
