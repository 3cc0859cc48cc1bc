// 卍画圆: the circle through three points and the arc sampler.
#include "KestoLib/math/arc.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "KestoLib/container/containers.h"
#include "KestoLib/math/lut.h"
#include "KestoLib/math/respace.h"
#include "KestoLib/math/tolerances.h"
#include "platform/plat_console.h"

namespace {

// p1, p2, p3 in line in that order: (p2 - p1) . unit(p3 - p2) falls short
// of |p2 - p1| by less than this.
constexpr float circle_in_line_epsilon = 1e-6f;
// Squared sine of the angle at p1 between p2 and p3 below which the three
// points count as in line in any order: a float cross product of points
// truly in line leaves a squared sine of about 1e-14, and a circle this
// close to a line is too large for single precision to place points on.
constexpr float circle_in_line_sine_squared = 1e-10f;

constexpr float arc_pi = 3.1415927f;
constexpr double arc_two_pi = 6.283185307179586;

卍Vector arc_sub(const 卍Vector& a, const 卍Vector& b) { return vec_from_float3(a.x - b.x, a.y - b.y, a.z - b.z); }

float arc_dot(const 卍Vector& a, const 卍Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

卍Vector arc_cross(const 卍Vector& a, const 卍Vector& b) {
  return vec_from_float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// v / |v|, or zero for a zero (or non-finite) length. No absolute floor:
// the arc's directions must work at every scale of the scene.
卍Vector arc_unit(const 卍Vector& v) {
  const float length = vec_length(v);
  if (!(length > 0.0f) || !std::isfinite(length)) return zero_vec;
  return vec_from_float3(v.x / length, v.y / length, v.z / length);
}

// The module's normalisation: zero below geo_min_normalize_length.
卍Vector arc_unit_or_zero(const 卍Vector& v) {
  const float length = vec_length(v);
  if (length < geo_min_normalize_length) return zero_vec;
  const float factor = 1.0f / length;
  return vec_from_float3(v.x * factor, v.y * factor, v.z * factor);
}

float arc_det3(const float m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The frame of the arc and its opening angle, from start through middle to
// end. False when the three points give no plane to turn in (the arc is
// then drawn straight); angle is then left as it was.
bool arc_measure_angle(卍画圆& arc) {
  arc.start_from_middle = arc_sub(arc.start_point, arc.middle_point);
  arc.end_from_middle = arc_sub(arc.end_point, arc.middle_point);
  // From the unit directions, so that a middle point close to an end, or a
  // small arc, still has its plane. Turning about this normal by a positive
  // angle takes start toward the middle point.
  arc.arc_normal = arc_unit(arc_cross(arc_unit(arc.end_from_middle), arc_unit(arc.start_from_middle)));
  if (arc_dot(arc.arc_normal, arc.arc_normal) == 0.0f) return false;

  const float h = vec_length(arc_sub(arc.start_point, arc.centre));
  const float chord = vec_length(arc_sub(arc.end_point, arc.start_point));
  float angle = arc_pi;
  if (chord != 2.0f * h) {
    const float denominator = 2.0f * h * h;
    if (!(denominator > 0.0f)) return false;
    // Rounding can put a chord close to a diameter just past 2h.
    const float cosine = std::clamp((2.0f * h * h - chord * chord) / denominator, -1.0f, 1.0f);
    angle = std::acos(cosine);
  }
  // The middle point lies on the longer arc exactly when it sees the chord
  // at an angle below 90 degrees.
  if (arc_dot(arc.start_from_middle, arc.end_from_middle) > 0.0f) {
    angle = static_cast<float>(arc_two_pi - static_cast<double>(angle));
  }
  arc.angle = angle;
  return static_cast<double>(angle) >= arc_straight_angle;
}

// Samples 1 to c - 1: the radius vector turned about arc_normal by m steps.
void arc_place_on_circle(卍画圆& arc, int c) {
  std::vector<卍Vector>& samples = arc.V丅圆点;
  vec_copy(samples[0], arc.start_point);
  vec_copy(samples[static_cast<std::size_t>(c)], arc.end_point);
  arc.angle_step = arc.angle / static_cast<float>(c);

  const 卍Vector& r = arc.radius_vector;
  const 卍Vector& n = arc.arc_normal;
  // n is a unit vector, so n x r needs no floor of its own.
  const 卍Vector n_cross_r = arc_cross(n, r);
  const double n_dot_r = static_cast<double>(n.x) * r.x + static_cast<double>(n.y) * r.y +
                         static_cast<double>(n.z) * r.z;
  for (int m = 1; m < c; m++) {
    const float a = static_cast<float>(m) * arc.angle_step;
    const float co = lut_lookup(lut_cos, a);
    const float si = lut_lookup(lut_sin, a);
    const double k = static_cast<double>(1.0f - co) * n_dot_r;
    samples[static_cast<std::size_t>(m)] =
        卍Vector{arc.centre.x + (co * r.x + si * n_cross_r.x + static_cast<float>(k * n.x)),
                 arc.centre.y + (co * r.y + si * n_cross_r.y + static_cast<float>(k * n.y)),
                 arc.centre.z + (co * r.z + si * n_cross_r.z + static_cast<float>(k * n.z)), 0.0f};
  }
}

void arc_place_straight(卍画圆& arc, int c) {
  std::vector<卍Vector>& samples = arc.V丅圆点;
  const float fc = static_cast<float>(c);
  const 卍Vector s = vec_from_float3((arc.end_point.x - arc.start_point.x) / fc,
                                    (arc.end_point.y - arc.start_point.y) / fc,
                                    (arc.end_point.z - arc.start_point.z) / fc);
  vec_copy(samples[0], arc.start_point);
  vec_copy(samples[static_cast<std::size_t>(c)], arc.end_point);
  for (int j = 1; j < c; j++) {
    const float fj = static_cast<float>(j);
    samples[static_cast<std::size_t>(j)] =
        vec_from_float3(arc.start_point.x + fj * s.x, arc.start_point.y + fj * s.y, arc.start_point.z + fj * s.z);
  }
}

// On a flat arc the tables' error can carry the last samples past the end
// point, so that the arc turns back onto itself there: such samples are
// dropped and the rest respaced over the c + 1 samples.
void arc_repair_end(卍画圆& arc, int c) {
  std::vector<卍Vector>& v = arc.V丅圆点;
  if (!(static_cast<double>(arc.angle) < arc_flat_angle) || c + 1 <= 5) return;
  const auto at = [&v](int i) -> const 卍Vector& { return v[static_cast<std::size_t>(i)]; };
  if (!(arc_dot(arc_sub(at(c), at(c - 1)), arc_sub(at(c - 2), at(c - 1))) > 0.0f)) return;

  std::vector<卍Vector> kept(v.begin(), v.end());
  if (arc_dot(arc_sub(at(c), at(c - 2)), arc_sub(at(c - 3), at(c - 2))) > 0.0f) {
    kept.erase(kept.begin() + (c - 2), kept.begin() + c);
  } else {
    kept.erase(kept.begin() + (c - 1));
  }
  均点(kept, v);
}

// 画线: one segment per pair of consecutive samples, in the record's colour.
void arc_fill_line_set(卍画圆& arc) {
  const std::vector<卍Vector>& samples = arc.V丅圆点;
  LineDrawSet& set = arc.画线;
  const int w = static_cast<int>(samples.size());
  if (set.segment_capacity < w) set.segment_capacity = w;
  if (static_cast<int>(set.segments.size()) != w) {
    std::vector<卍Vector> prototype = zero_points2;
    resize_rows_with_prototype(w, prototype, set.segments);
  }
  set.segments_used = 0;
  vec_copy4(set.segment_colour, arc.colour);
  for (int j = 0; j + 1 < w; j++) {
    draw_row& row = set.segments[static_cast<std::size_t>(j)];
    if (row.size() < 2) row.resize(2);
    point_access<卍Vector>::set_position(row[0], samples[static_cast<std::size_t>(j)]);
    point_access<卍Vector>::set_position(row[1], samples[static_cast<std::size_t>(j + 1)]);
    set.segments_used = j + 1;
  }
}

}  // namespace

int circle_from_three_points(const 卍Vector& p1, const 卍Vector& p2, const 卍Vector& p3, 卍Vector& r_centre,
                             float* r_radius) {
  if (p1.y == p2.y && p2.y == p3.y && p1.z == p2.z && p2.z == p3.z) return -1;

  const 卍Vector a = arc_sub(p2, p1);
  const float e = arc_dot(a, arc_unit_or_zero(arc_sub(p3, p2))) - vec_length(a);
  if (e >= -circle_in_line_epsilon && e < circle_in_line_epsilon) {
    plat_printf("★三点不构成圆 在其它方向成一直线( is a straight line)  减= %f  \n  ", static_cast<double>(e));
    return -2;
  }

  // The centre c, taken from p1: in the plane of the points, n . c = 0, and
  // on the bisector planes of p1p2 and p1p3, a . c = |a|^2 / 2 and
  // b . c = |b|^2 / 2. Solved by Cramer's rule; the determinant is |n|^2.
  const 卍Vector b = arc_sub(p3, p1);
  const 卍Vector n = arc_cross(a, b);
  const float m[3][3] = {{n.x, n.y, n.z}, {a.x, a.y, a.z}, {b.x, b.y, b.z}};
  const float rhs[3] = {0.0f, 0.5f * arc_dot(a, a), 0.5f * arc_dot(b, b)};
  const float det = arc_det3(m);
  if (!(det > circle_in_line_sine_squared * arc_dot(a, a) * arc_dot(b, b))) return -2;

  float c[3];
  for (int k = 0; k < 3; k++) {
    float mk[3][3];
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++) mk[i][j] = j == k ? rhs[i] : m[i][j];
    }
    c[k] = arc_det3(mk) / det;
  }
  r_centre = vec_from_float3(p1.x + c[0], p1.y + c[1], p1.z + c[2]);
  if (r_radius != nullptr) *r_radius = vec_length(arc_sub(r_centre, p2));
  return 1;
}

void arc_sample_points(卍画圆& arc, const int* segments, 卍Vector* r_centre_copy) {
  assert(segments != nullptr && "arc_sample_points: pass a count, or -1 to keep the record's");
  if (*segments != -1) arc.i总段数 = *segments;
  const int c = arc.i总段数;
  if (c < 2) {
    plat_printf("★i总段数 ＜ 2= %d\n", c);
    return;
  }

  arc.degenerate = false;
  arc.V丅圆点.resize(static_cast<std::size_t>(c) + 1);
  if (circle_from_three_points(arc.start_point, arc.middle_point, arc.end_point, arc.centre, nullptr) < 0) {
    arc.degenerate = true;
  }
  arc.radius_vector = arc_sub(arc.start_point, arc.centre);
  arc.radius = vec_length(arc.radius_vector);

  if (!arc.degenerate && arc_measure_angle(arc)) {
    arc_place_on_circle(arc, c);
    arc_repair_end(arc, c);
  } else {
    arc_place_straight(arc, c);
  }
  arc_fill_line_set(arc);

  if (r_centre_copy != nullptr) {
    r_centre_copy->x = arc.centre.x;
    r_centre_copy->y = arc.centre.y;
    r_centre_copy->z = arc.centre.z;
  }
}

void 卍画圆::arc_sample_points(const int* segments, 卍Vector* r_centre_copy) {
  ::arc_sample_points(*this, segments, r_centre_copy);
}
