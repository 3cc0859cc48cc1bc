// Bezier smoothing: node handles from the neighbours, section sampling, and
// the walk over a whole curve.
#include "KestoLib/math/bezier_smooth.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "KestoLib/container/containers.h"
#include "KestoLib/math/lut.h"
#include "KestoLib/math/tolerances.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"

constinit std::vector<CurveNode*> smoothing_nodes;
constinit std::vector<int> section_sample_counts;
constinit std::vector<std::vector<卍Vector>> section_samples;

namespace {

// ---- Vector steps (x, y, z; w of the results 0) ----------------------------

卍Vector bz_sub(const 卍Vector& a, const 卍Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
卍Vector bz_add(const 卍Vector& a, const 卍Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
卍Vector bz_times(const 卍Vector& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
卍Vector bz_negated(const 卍Vector& v) { return {-v.x, -v.y, -v.z, 0.0f}; }
float bz_dot(const 卍Vector& a, const 卍Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v / length, or zero when the length is below geo_min_normalize_length
// (a NaN length is not below it and passes through).
卍Vector bz_direction(const 卍Vector& v, float length) {
  if (length < geo_min_normalize_length) return zero_vec;
  return bz_times(v, 1.0f / length);
}

// Writes x, y and z of v into target; target's w stays.
void bz_store(卍Vector& target, const 卍Vector& v) {
  target.x = v.x;
  target.y = v.y;
  target.z = v.z;
}

// ---- Handles ---------------------------------------------------------------

struct bz_arms {
  卍Vector ba;   // A - B
  卍Vector bc;   // C - B
  float l_ba;
  float l_bc;
  卍Vector u_ba;  // directions, zero for coincident neighbours
  卍Vector u_bc;
};

bz_arms bz_measure_arms(const 卍Vector& a, const 卍Vector& b, const 卍Vector& c) {
  bz_arms arms;
  arms.ba = bz_sub(a, b);
  arms.bc = bz_sub(c, b);
  arms.l_ba = vec_length(arms.ba);
  arms.l_bc = vec_length(arms.bc);
  arms.u_ba = bz_direction(arms.ba, arms.l_ba);
  arms.u_bc = bz_direction(arms.bc, arms.l_bc);
  return arms;
}

// The factor (1 - H) / (2f + 1) of the handle lengths, returned as its two
// parts: f, the cosine of half the turn at B, and H, the squared share of a
// quarter turn left of that half turn.
void bz_length_terms(const bz_arms& arms, float& r_f, float& r_h) {
  float d = bz_dot(arms.u_ba, arms.u_bc);
  if (d < -1.0f) d = -1.0f;
  if (d > 1.0f) d = 1.0f;
  const float angle = d == 0.0f ? lut_acos_of_zero : lut_lookup(lut_acos, d);

  float g = static_cast<float>((lut_pi - static_cast<double>(angle)) * 0.5);
  // A straight run has the arc cosine pi rounded to float, a hair above pi.
  // Its turn is 0: a negative one would get a negated cosine from the table
  // and handles of minus the arm's length.
  if (g < 0.0f) g = 0.0f;
  r_f = g == 0.0f ? 1.0f : lut_lookup(lut_cos, g);

  float h = g / static_cast<float>(lut_pi / 2.0);
  h = h > 0.0f ? lut_lookup(lut_square, h) : 0.0f;
  r_h = h;
}

// l (1 - H) / (2f + 1), in the order of operations the curves were
// always built with.
float bz_handle_length(float l, float f, float h) { return (l * 0.5f / (2.0f * f + 1.0f)) * (1.0f - h) * 2.0f; }

// The tangent at B from A's side toward C's: the direction of the chord
// between two points at B's distance from the nearer neighbour, one on each
// arm. Zero when the chord is too short to give a direction, or when both
// neighbours sit on B (the ratio of the arms would be 0 / 0).
卍Vector bz_tangent(const 卍Vector& a, const 卍Vector& b, const 卍Vector& c, const bz_arms& arms) {
  卍Vector chord;
  if (arms.l_ba > arms.l_bc) {
    const 卍Vector p = bz_add(b, bz_times(arms.ba, arms.l_bc / arms.l_ba));
    chord = bz_negated(bz_sub(p, c));
  } else {
    if (arms.l_bc < geo_min_normalize_length) return zero_vec;
    const 卍Vector p = bz_add(b, bz_times(arms.bc, arms.l_ba / arms.l_bc));
    chord = bz_sub(p, a);
  }
  return bz_direction(chord, vec_length(chord));
}

void bz_set_middle_handles(CurveNode& b, const 卍Vector& t, float l_a, float l_c) {
  bz_store(b.in_handle, bz_times(bz_negated(t), l_a));
  bz_store(b.out_handle, bz_times(t, l_c));
  bz_store(b.in_handle_point, bz_add(b.position, b.in_handle));
  bz_store(b.out_handle_point, bz_add(b.position, b.out_handle));
}

// The first node's handles point from B's in-handle point back toward A.
void bz_set_first_handles(CurveNode& a, const CurveNode& b, const 卍Vector& u_ba, float l_a) {
  bz_store(a.out_handle_point, bz_add(b.in_handle_point, bz_times(u_ba, l_a)));
  bz_store(a.out_handle, bz_sub(a.out_handle_point, a.position));
  bz_store(a.in_handle, bz_negated(a.out_handle));
  bz_store(a.in_handle_point, bz_add(a.position, a.in_handle));
}

// The last node's handles point from B's out-handle point on toward C.
void bz_set_last_handles(CurveNode& c, const CurveNode& b, const 卍Vector& u_bc, float l_c) {
  bz_store(c.in_handle_point, bz_add(b.out_handle_point, bz_times(u_bc, l_c)));
  bz_store(c.in_handle, bz_sub(c.in_handle_point, c.position));
  bz_store(c.out_handle, bz_negated(c.in_handle));
  bz_store(c.out_handle_point, bz_add(c.position, c.out_handle));
}

// ---- Sampling --------------------------------------------------------------

// The weights of the four control points at sample i of an n-sample section
// (s = i (1/n)), each repeated in all four lanes.
using bz_weights = std::array<卍Vector, 4>;

// The weights of the last count sampled: a curve's sections mostly share
// one count, and the weights depend on nothing else.
constinit std::vector<bz_weights> section_weights;
constinit int section_weights_count = 0;

const std::vector<bz_weights>& bz_section_weights(int n) {
  if (section_weights_count != n) {
    section_weights.resize(static_cast<std::size_t>(n));
    const float step = static_cast<float>(1.0 / n);
    for (int i = 1; i <= n; i++) {
      const float s = static_cast<float>(i) * step;
      const float u = 1.0f - s;
      const float b[4] = {u * u * u, 3.0f * s * u * u, 3.0f * s * s * u, s * s * s};
      bz_weights& w = section_weights[static_cast<std::size_t>(i - 1)];
      for (int j = 0; j < 4; j++) w[static_cast<std::size_t>(j)] = {b[j], b[j], b[j], b[j]};
    }
    section_weights_count = n;
  }
  return section_weights;
}

// The section from start to end: its control points from their weighted
// handles, sampled at s = i (1/n) for i = 1 to n into out[0] to out[n - 1]
// (x, y and z, each b0 p0 + b1 p1 + b2 p2 + b3 p3 summed left to right in
// single precision; w of out kept).
void bz_sample_section(const CurveNode& start, const CurveNode& end, int n, std::vector<卍Vector>& out) {
  const 卍Vector p0 = start.position;
  const 卍Vector p1 = bz_add(start.position, bz_times(start.out_handle, start.out_weight));
  const 卍Vector p2 = bz_add(end.position, bz_times(end.in_handle, end.in_weight));
  const 卍Vector p3 = end.position;
  const bz_weights* const weights = bz_section_weights(n).data();
  卍Vector* const q = out.data();
#if defined(__SSE2__)
  // x, y and z in three lanes at once, each lane the single operations in
  // the same order (the fourth lane's result is dropped).
  const __m128 v0 = _mm_loadu_ps(&p0.x);
  const __m128 v1 = _mm_loadu_ps(&p1.x);
  const __m128 v2 = _mm_loadu_ps(&p2.x);
  const __m128 v3 = _mm_loadu_ps(&p3.x);
  for (int i = 0; i < n; i++) {
    const bz_weights& w = weights[i];
    __m128 sum = _mm_mul_ps(_mm_loadu_ps(&w[0].x), v0);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(&w[1].x), v1));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(&w[2].x), v2));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(&w[3].x), v3));
    const float kept_w = q[i].w;
    _mm_storeu_ps(&q[i].x, sum);
    q[i].w = kept_w;
  }
#else
  for (int i = 0; i < n; i++) {
    const bz_weights& w = weights[i];
    q[i].x = w[0].x * p0.x + w[1].x * p1.x + w[2].x * p2.x + w[3].x * p3.x;
    q[i].y = w[0].x * p0.y + w[1].x * p1.y + w[2].x * p2.y + w[3].x * p3.y;
    q[i].z = w[0].x * p0.z + w[1].x * p1.z + w[2].x * p2.z + w[3].x * p3.z;
  }
#endif
}

}  // namespace

void bezier_smooth_three_points(const int* section_case, const int* n, std::vector<CurveNode*>& nodes,
                                std::vector<卍Vector>& out) {
  assert(nodes.size() >= 3 && "bezier_smooth_three_points: pass the previous, middle and next node");
  // A count below 1 sizes nothing: the handles are set, no samples taken.
  const int count = *n > 0 ? *n : 0;
  out.resize(static_cast<std::size_t>(count));

  CurveNode& a = *nodes[0];
  CurveNode& b = *nodes[1];
  CurveNode& c = *nodes[2];
  const bz_arms arms = bz_measure_arms(a.position, b.position, c.position);
  float f = 0.0f;
  float h = 0.0f;
  bz_length_terms(arms, f, h);
  const float l_a = bz_handle_length(arms.l_ba, f, h);
  const float l_c = bz_handle_length(arms.l_bc, f, h);
  const 卍Vector t = bz_tangent(a.position, b.position, c.position, arms);

  switch (*section_case) {
    case bezier_case_middle:
      bz_set_middle_handles(b, t, l_a, l_c);
      break;
    case bezier_case_first:
      bz_set_middle_handles(b, t, l_a, l_c);
      bz_set_first_handles(a, b, arms.u_ba, l_a);
      break;
    case bezier_case_last:
      bz_set_last_handles(c, b, arms.u_bc, l_c);
      break;
    default:
      return;
  }

  if (count < 1) return;
  if (*section_case == bezier_case_last) {
    bz_sample_section(b, c, count, out);
  } else {
    bz_sample_section(a, b, count, out);
  }
}

namespace {

// Call c of the walk over a curve of k >= 3 nodes: the handles of node
// c + 1 (with call 0 also node 0's, with the last call k - 2 only node
// k - 1's) and the samples of section c into section_samples[c].
void bz_smooth_call(卍贝兹2次& curve, int c) {
  const int k = curve.isize;
  const int section_case = c == 0 ? bezier_case_first : c == k - 2 ? bezier_case_last : bezier_case_middle;
  const int a = section_case == bezier_case_last ? k - 3 : c;
  smoothing_nodes.assign({bezier2_at(curve, a), bezier2_at(curve, a + 1), bezier2_at(curve, a + 2)});
  const std::size_t j = static_cast<std::size_t>(c);
  bezier_smooth_three_points(&section_case, &section_sample_counts[j], smoothing_nodes, section_samples[j]);
}

// Where section c's samples start in curve.samples.
std::size_t bz_section_start(int c) {
  std::size_t at = 1;
  for (int j = 0; j < c; j++) {
    const int count = section_sample_counts[static_cast<std::size_t>(j)];
    if (count > 0) at += static_cast<std::size_t>(count);
  }
  return at;
}

}  // namespace

void 贝兹3(卍贝兹2次& curve, const int* samples_per_section) {
  const int k = curve.isize;
  // Checked before the counts are sized: k - 1 entries of a curve with no
  // node would be a negative size, and one node would drop every count.
  if (k < 2) {
    report_assert_failure("★the node number to this start link is less than 2", "◆", "i网点数 ＜ 2", 563,
                          U8("贝兹3"), "KestoLib/math/VRM_math_贝兹3", nullptr);
    return;
  }
  const int sections = k - 1;
  section_sample_counts.resize(static_cast<std::size_t>(sections), *samples_per_section);

  if (k == 2) {
    curve.samples.resize(2);
    bz_store(curve.samples[0], bezier2_at(curve, 0)->position);
    bz_store(curve.samples[1], bezier2_at(curve, 1)->position);
    return;
  }

  // A section count below 1 gives that section no samples.
  curve.samples.resize(bz_section_start(sections));
  resize_reserve(sections, section_samples);
  for (int c = 0; c < sections; c++) bz_smooth_call(curve, c);

  std::size_t next = 0;
  bz_store(curve.samples[next++], bezier2_at(curve, 0)->position);
  for (int j = 0; j < sections; j++) {
    for (const 卍Vector& q : section_samples[static_cast<std::size_t>(j)]) bz_store(curve.samples[next++], q);
  }
}

void bezier_smooth_sections(卍贝兹2次& curve, int first, int last) {
  const int k = curve.isize;
  assert(k >= 3 && first >= 0 && last <= k - 2 && section_sample_counts.size() == static_cast<std::size_t>(k - 1) &&
         curve.samples.size() == bz_section_start(k - 1) &&
         "bezier_smooth_sections: the curve as 贝兹3 left it, with these section counts");
  resize_reserve(k - 1, section_samples);
  for (int c = first; c <= last; c++) bz_smooth_call(curve, c);
  if (last < k - 2) {
    smoothing_nodes.assign({bezier2_at(curve, k - 3), bezier2_at(curve, k - 2), bezier2_at(curve, k - 1)});
  }

  std::size_t next = bz_section_start(first);
  if (first == 0) bz_store(curve.samples[0], bezier2_at(curve, 0)->position);
  for (int j = first; j <= last; j++) {
    for (const 卍Vector& q : section_samples[static_cast<std::size_t>(j)]) bz_store(curve.samples[next++], q);
  }
}
