// Reads PathPoint.coords targets (KeyBlock.data or MVert.co); writes the
// path's vertex positions through PathPoint.coords when flattening, nothing
// else of the host.
#include "tools/～/curve_build.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BlenderLib/mesh/path_point.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/container/bool2.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/math/bezier_smooth.h"
#include "KestoLib/math/lut.h"
#include "KestoLib/math/respace.h"
#include "KestoLib/math/tolerances.h"
#include "KestoLib/math/unit_cross.h"
#include "KestoLib/画画/draw_append.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_settings.h"
#include "tools/圆弧/tool_state.h"

namespace {

// Below this many nodes a spacing gives no curve worth smoothing: every
// path point becomes a node instead.
constexpr int curve_min_spaced_nodes = 3;
// A path that runs on past its last regular node by at most spacing / 2.5
// points has that node moved onto its end; a longer run gets a node of its
// own.
constexpr double curve_end_node_ratio = 2.5;
// The barbs: a fifth of the segment, leaning back by 45 degrees, the second
// a quarter turn from the first about the tangent.
constexpr double barb_length_factor = 0.2;
constexpr float barb_lean_angle = 0.7853982f;
constexpr float barb_quarter_turn = 1.5707964f;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

卍Vector add3(const 卍Vector& a, const 卍Vector& b) { return 卍Vector{a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
卍Vector scaled3(const 卍Vector& v, float s) { return 卍Vector{v.x * s, v.y * s, v.z * s, 0.0f}; }
卍Vector cross3(const 卍Vector& a, const 卍Vector& b) {
  return 卍Vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// The barbs' rule for cross products: zero when a factor has no direction.
卍Vector cross_or_zero(const 卍Vector& a, const 卍Vector& b) {
  if (vec_length_squared3(a) < geo_zero_length_squared || vec_length_squared3(b) < geo_zero_length_squared) {
    return zero_vec;
  }
  return cross3(a, b);
}

// A turn by a fixed angle, its cosine and sine taken from the tables once.
struct TableTurn {
  float c;
  float s;
  explicit TableTurn(float angle) : c(lut_lookup(lut_cos, angle)), s(lut_lookup(lut_sin, angle)) {}
};

// w turned about the unit axis e (the barbs' cross-product rule applies:
// an arm too short to have a direction is only scaled).
卍Vector turn_about(const 卍Vector& w, const 卍Vector& e, const TableTurn& turn) {
  const float c = turn.c;
  const float s = turn.s;
  const double along = static_cast<double>(e.x) * w.x + static_cast<double>(e.y) * w.y + static_cast<double>(e.z) * w.z;
  const float k = static_cast<float>(along * (1.0 - static_cast<double>(c)));
  const 卍Vector ew = cross_or_zero(e, w);
  return 卍Vector{w.x * c + ew.x * s + e.x * k, w.y * c + ew.y * s + e.y * k, w.z * c + ew.z * s + e.z * k, 0.0f};
}

// The barbs of the segment from a to b: false when it is too short to have
// a direction (its row keeps its barbs), else true with the two barb ends.
bool segment_barbs(const 卍Vector& a, const 卍Vector& b, const TableTurn& lean_turn, const TableTurn& quarter_turn,
                   卍Vector& r_lean_end, 卍Vector& r_across_end) {
  const 卍Vector v = vec_sub3(b, a);
  const float length = vec_length(v);
  if (length < geo_min_normalize_length) return false;
  const 卍Vector d = scaled3(v, 1.0f / length);
  卍Vector p = cross_or_zero(d, axis_z);
  if (vec_length_squared3(p) < geo_zero_length_squared) p = cross_or_zero(d, axis_x);
  p = tool_unit_or_zero(p);
  const 卍Vector q = tool_unit_or_zero(cross_or_zero(d, p));
  卍Vector arm = scaled3(p, length);
  arm = 卍Vector{static_cast<float>(arm.x * barb_length_factor), static_cast<float>(arm.y * barb_length_factor),
                 static_cast<float>(arm.z * barb_length_factor), 0.0f};
  const 卍Vector lean = turn_about(arm, q, lean_turn);
  const 卍Vector across = turn_about(lean, d, quarter_turn);
  r_lean_end = add3(b, lean);
  r_across_end = add3(b, across);
  return true;
}

#if defined(__SSE2__)
// The barbs of four segments at once, each lane doing the steps of
// segment_barbs in the same order and precision (packed float and double
// operations round as the single ones do), the branches as masks.
struct Lanes3 {
  __m128 x, y, z;
};
Lanes3 lanes_sub(const Lanes3& a, const Lanes3& b) {
  return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}
Lanes3 lanes_add(const Lanes3& a, const Lanes3& b) {
  return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}
Lanes3 lanes_times(const Lanes3& v, __m128 s) { return {_mm_mul_ps(v.x, s), _mm_mul_ps(v.y, s), _mm_mul_ps(v.z, s)}; }
__m128 lanes_squared(const Lanes3& v) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x, v.x), _mm_mul_ps(v.y, v.y)), _mm_mul_ps(v.z, v.z));
}
// keep ? v : 0, lane by lane.
Lanes3 lanes_keep(const Lanes3& v, __m128 keep) {
  return {_mm_and_ps(v.x, keep), _mm_and_ps(v.y, keep), _mm_and_ps(v.z, keep)};
}
Lanes3 lanes_select(__m128 first, const Lanes3& a, const Lanes3& b) {
  auto pick = [first](__m128 x, __m128 y) { return _mm_or_ps(_mm_and_ps(first, x), _mm_andnot_ps(first, y)); };
  return {pick(a.x, b.x), pick(a.y, b.y), pick(a.z, b.z)};
}
__m128 lanes_not_below(__m128 v, float limit) { return _mm_cmpnlt_ps(v, _mm_set1_ps(limit)); }
// cross_or_zero, with the squared lengths of a and b given.
Lanes3 lanes_cross_or_zero(const Lanes3& a, __m128 a_squared, const Lanes3& b, __m128 b_squared) {
  const Lanes3 c{_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
                 _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
                 _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
  return lanes_keep(c, _mm_and_ps(lanes_not_below(a_squared, geo_zero_length_squared),
                                  lanes_not_below(b_squared, geo_zero_length_squared)));
}
Lanes3 lanes_unit_or_zero(const Lanes3& v) {
  const __m128 length = _mm_sqrt_ps(lanes_squared(v));
  return lanes_keep(lanes_times(v, _mm_div_ps(_mm_set1_ps(1.0f), length)),
                    lanes_not_below(length, geo_min_normalize_length));
}
// Each lane of v times f in double, rounded back to float.
__m128 lanes_times_in_double(__m128 v, __m128d f) {
  const __m128d lo = _mm_mul_pd(_mm_cvtps_pd(v), f);
  const __m128d hi = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), f);
  return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}
// turn_about: the dot product of e and w in double, times 1 - cos in
// double, rounded to float.
Lanes3 lanes_turn_about(const Lanes3& w, const Lanes3& e, const TableTurn& turn) {
  auto dot_half = [&](auto half) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(half(e.x)), _mm_cvtps_pd(half(w.x))),
                                 _mm_mul_pd(_mm_cvtps_pd(half(e.y)), _mm_cvtps_pd(half(w.y)))),
                      _mm_mul_pd(_mm_cvtps_pd(half(e.z)), _mm_cvtps_pd(half(w.z))));
  };
  const __m128d one_minus_c = _mm_set1_pd(1.0 - static_cast<double>(turn.c));
  const __m128d along_lo = dot_half([](__m128 v) { return v; });
  const __m128d along_hi = dot_half([](__m128 v) { return _mm_movehl_ps(v, v); });
  const __m128 k = _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(along_lo, one_minus_c)),
                                 _mm_cvtpd_ps(_mm_mul_pd(along_hi, one_minus_c)));
  const Lanes3 ew = lanes_cross_or_zero(e, lanes_squared(e), w, lanes_squared(w));
  const __m128 c = _mm_set1_ps(turn.c);
  const __m128 s = _mm_set1_ps(turn.s);
  auto one = [&](__m128 wi, __m128 ewi, __m128 ei) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(wi, c), _mm_mul_ps(ewi, s)), _mm_mul_ps(ei, k));
  };
  return {one(w.x, ew.x, e.x), one(w.y, ew.y, e.y), one(w.z, ew.z, e.z)};
}

// x, y and z of points[0] to points[3], lane i holding point i.
Lanes3 load_points(const 卍Vector* points) {
  __m128 p0 = _mm_loadu_ps(&points[0].x);
  __m128 p1 = _mm_loadu_ps(&points[1].x);
  __m128 p2 = _mm_loadu_ps(&points[2].x);
  __m128 p3 = _mm_loadu_ps(&points[3].x);
  _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
  return {p0, p1, p2};
}
// Lane i of v into r_points[i], its w 0.
void store_points(const Lanes3& v, 卍Vector* r_points) {
  __m128 p0 = v.x, p1 = v.y, p2 = v.z, p3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
  _mm_storeu_ps(&r_points[0].x, p0);
  _mm_storeu_ps(&r_points[1].x, p1);
  _mm_storeu_ps(&r_points[2].x, p2);
  _mm_storeu_ps(&r_points[3].x, p3);
}

// The segments from points[i] to points[i + 1], i = 0 to 3, into the rows
// rows[0] to rows[3] (each at least 4 long).
void four_segment_barbs(const 卍Vector* points, draw_row* const* rows, const TableTurn& lean_turn,
                        const TableTurn& quarter_turn) {
  const Lanes3 from = load_points(points);
  const Lanes3 to = load_points(points + 1);
  const Lanes3 v = lanes_sub(to, from);
  const __m128 length = _mm_sqrt_ps(lanes_squared(v));
  const __m128 long_enough = lanes_not_below(length, geo_min_normalize_length);
  const Lanes3 d = lanes_times(v, _mm_div_ps(_mm_set1_ps(1.0f), length));
  const __m128 d_squared = lanes_squared(d);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 axis_squared = one;  // both axes have length 1
  const Lanes3 p_z = lanes_cross_or_zero(d, d_squared, Lanes3{zero, zero, one}, axis_squared);
  const Lanes3 p_x = lanes_cross_or_zero(d, d_squared, Lanes3{one, zero, zero}, axis_squared);
  const __m128 vertical = _mm_cmplt_ps(lanes_squared(p_z), _mm_set1_ps(geo_zero_length_squared));
  const Lanes3 p = lanes_unit_or_zero(lanes_select(vertical, p_x, p_z));
  const Lanes3 q = lanes_unit_or_zero(lanes_cross_or_zero(d, d_squared, p, lanes_squared(p)));
  const Lanes3 arm_full = lanes_times(p, length);
  const __m128d fifth = _mm_set1_pd(barb_length_factor);
  const Lanes3 arm{lanes_times_in_double(arm_full.x, fifth), lanes_times_in_double(arm_full.y, fifth),
                   lanes_times_in_double(arm_full.z, fifth)};
  const Lanes3 lean = lanes_turn_about(arm, q, lean_turn);
  const Lanes3 across = lanes_turn_about(lean, d, quarter_turn);
  卍Vector lean_ends[4];
  卍Vector across_ends[4];
  store_points(lanes_add(to, lean), lean_ends);
  store_points(lanes_add(to, across), across_ends);
  const int with_barbs = _mm_movemask_ps(long_enough);
  for (int i = 0; i < 4; ++i) {
    draw_row& row = *rows[i];
    row[0] = points[i];
    row[1] = points[i + 1];
    if ((with_barbs & (1 << i)) == 0) continue;
    row[2] = lean_ends[i];
    row[3] = across_ends[i];
  }
}
#endif

void set_xyz(卍Vector& target, const 卍Vector& v) {
  target.x = v.x;
  target.y = v.y;
  target.z = v.z;
}

// Nodes on every spacing-th point of the path and on its last one (object
// space). n >= 1.
void curve_place_nodes(卍贝兹2次& curve, const std::vector<PathPoint>& points, int n, int spacing) {
  const int last = n - 1;
  int nodes = (n - 1) / spacing + 1;
  if (nodes < curve_min_spaced_nodes || nodes > n) {
    nodes = n;
    spacing = 1;
  }
  bezier2_resize(curve, nodes);

  int next = 0;
  int placed_last = -1;
  for (int i = 0; i < n && next < curve.isize; ++i) {
    if (i % spacing != 0) continue;
    curve_node_set_position(curve.nodes[next++], path_point_position(points[at(i)]));
    placed_last = i;
  }

  // end_node_rule: the last point always carries a node.
  if (placed_last < last) {
    const 卍Vector end = path_point_position(points[at(last)]);
    const float ratio = static_cast<float>(spacing) / static_cast<float>(last - placed_last);
    if (static_cast<double>(ratio) >= curve_end_node_ratio) {
      bezier2_append(curve, end);
    } else {
      curve_node_set_position(*bezier2_front(curve), end);
    }
  }
  curve.placed_nodes = curve.isize;
}

// A curve of two nodes (or one) is the straight segment between them: its
// samples are the node positions, its nodes have no handles.
void curve_straight_samples(卍贝兹2次& curve) {
  curve.samples.resize(at(curve.isize));
  for (int i = 0; i < curve.isize; ++i) {
    CurveNode& node = curve.nodes[i];
    set_xyz(curve.samples[at(i)], node.position);
    node.in_handle = zero_vec;
    node.out_handle = zero_vec;
    set_xyz(node.in_handle_point, node.position);
    set_xyz(node.out_handle_point, node.position);
  }
}

// Handles and samples through the nodes as they stand.
void curve_smooth(卍贝兹2次& curve, int per_section) {
  if (curve.placed_nodes > 2 && curve.isize > 2) {
    贝兹3(curve, &per_section);
  } else {
    curve_straight_samples(curve);
  }
}

// Slides the nodes along the curve's samples to equal arc length. The end
// nodes are the samples' ends already and stay where they are.
void curve_respace_nodes(卍贝兹2次& curve) {
  std::vector<卍Vector> even(at(curve.placed_nodes));
  for (int k = 0; k < curve.placed_nodes && k < curve.isize; ++k) even[at(k)] = curve.nodes[k].position;
  均点(curve.samples, even);
  if (curve.isize != static_cast<int>(even.size())) bezier2_resize(curve, static_cast<int>(even.size()));
  for (int k = 0; k < curve.isize; ++k) curve_node_set_position(curve.nodes[k], even[at(k)]);
}

void curve_flag_end_nodes(卍贝兹2次& curve) {
  const int no_size = -1;
  bool2_build_from_vector(curve.node_flags, {0, curve.placed_nodes - 1}, no_size);
}

void curve_to_world(卍贝兹2次& curve) {
  for (卍Vector& p : curve.samples) set_xyz(p, tool_point_to_world(p));
  for (int k = 0; k < curve.isize; ++k) {
    CurveNode& node = curve.nodes[k];
    set_xyz(node.position, tool_point_to_world(node.position));
    set_xyz(node.in_handle_point, tool_point_to_world(node.in_handle_point));
    set_xyz(node.out_handle_point, tool_point_to_world(node.out_handle_point));
    set_xyz(node.in_handle, tool_direction_to_world(node.in_handle));
    set_xyz(node.out_handle, tool_direction_to_world(node.out_handle));
  }
}

// The face over the path's chord, at entry block_index of 画厶囗G.
void curve_write_face(int block_index, const 卍Vector& start, const 卍Vector& middle, const 卍Vector& end) {
  rebuild_path_face(
      path_face_corners(tool_point_to_world(start), tool_point_to_world(middle), tool_point_to_world(end), nullptr),
      block_index);
}

// Samples per section for a curve of nodes nodes: the setting, lowered so
// that the curve holds at most curve_max_samples samples (at least 1 per
// section).
int curve_samples_per_section(int nodes, int stored) {
  const int per_section = tool_segments_per_section(stored);
  const int sections = std::max(nodes - 1, 1);
  return std::clamp(per_section, 1, std::max(curve_max_samples / sections, 1));
}

int sample_total(int nodes, int per_section) {
  const std::int64_t total = static_cast<std::int64_t>(std::max(nodes - 1, 0)) * per_section;
  return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

}  // namespace

int curve_node_spacing(int stored) { return stored >= 1 ? stored : 1; }

namespace {

// The arrow rows first to last (row r: the segment from sample r to sample
// r + 1), each at least 4 long. Rows go four at a time in the groups the
// whole list is cut into from row 0, the rows after the last whole group
// one by one, so that a row gets the same bits however many are redone.
[[gnu::flatten]] void barb_rows(卍贝兹2次& curve, int first, int last) {
  const std::vector<卍Vector>& s = curve.samples;
  draw_row* const rows = curve.line_set.V段序V4乛画.data();
  const TableTurn lean_turn(barb_lean_angle);
  const TableTurn quarter_turn(barb_quarter_turn);
  const int row_count = static_cast<int>(s.size()) - 1;
  int r = first;
#if defined(__SSE2__)
  const int grouped = row_count / 4 * 4;
  for (r = first / 4 * 4; r <= last && r < grouped; r += 4) {
    draw_row* four[4];
    for (int i = 0; i < 4; ++i) {
      four[i] = &rows[r + i];
      if (four[i]->size() < 4) four[i]->resize(4);
    }
    four_segment_barbs(&s[at(r)], four, lean_turn, quarter_turn);
  }
  r = std::max(r, first);
#endif
  for (; r <= last && r < row_count; ++r) {
    draw_row& row = rows[r];
    if (row.size() < 4) row.resize(4);
    row[0] = s[at(r)];
    row[1] = s[at(r + 1)];
    segment_barbs(s[at(r)], s[at(r + 1)], lean_turn, quarter_turn, row[2], row[3]);
  }
}

// The line set's list sized to the samples (rows added as zero rows) and
// its counts for them; its rows still to be drawn.
void size_barb_rows(卍贝兹2次& curve) {
  LineDrawSet& lines = curve.line_set;
  const int count = static_cast<int>(curve.samples.size());
  if (lines.polyline_capacity < count) lines.polyline_capacity = count;
  if (static_cast<int>(lines.V段序V4乛画.size()) != count) {
    std::vector<卍Vector> prototype = zero_points4;
    resize_rows_with_prototype(count, prototype, lines.V段序V4乛画);
  }
  lines.polyline_colour = curve.colour;
  lines.polylines_used = std::max(count - 1, 0);
}

}  // namespace

void curve_draw_direction_barbs(卍贝兹2次& curve) {
  size_barb_rows(curve);
  barb_rows(curve, 0, static_cast<int>(curve.samples.size()) - 2);
}

void curve_write_handles(卍贝兹2次& curve) {
  PointDrawSet& handles = curve.handle_set;
  handles.used = 0;
  handles.colour = colour_cyan;
  for (int k = 0; k < curve.isize; ++k) {
    卍Vector p = curve.nodes[k].position;
    tool_keep_drawable(p);
    if (append_draw_point(handles, k, p) < 0) break;
  }
}

void curve_rebuild_all(卍贝兹2次& curve, int segments) {
  curve_smooth(curve, curve_samples_per_section(curve.isize, segments));
  curve_flag_end_nodes(curve);
  curve_draw_direction_barbs(curve);
  curve_write_handles(curve);
}

namespace {

// ---- Reuse between rebuilds of one record ------------------------------------

// What a rebuild reads of a node (position and factors) and writes into it
// (the handles).
struct NodeBits {
  卍Vector position, in_handle_point, out_handle_point, in_handle, out_handle;
  float in_weight, out_weight;
};

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

NodeBits node_bits(const CurveNode& n) {
  return {n.position, n.in_handle_point, n.out_handle_point, n.in_handle, n.out_handle, n.in_weight, n.out_weight};
}

// One record as its last rebuild left it: the section counts it used, its
// nodes, samples and the barbs of its rows (a row's first two points are
// its samples).
struct RebuiltCurve {
  const 卍贝兹2次* curve = nullptr;  // only compared, never followed
  std::uint64_t used = 0;
  std::vector<int> counts;
  std::vector<NodeBits> nodes;
  std::vector<卍Vector> samples;
  std::vector<std::array<卍Vector, 2>> barbs;
};

// The curves the handle tool rebuilds (up to four, the current one and its
// neighbour at a shared end node).
constinit std::array<RebuiltCurve, 4> rebuilt_curves{};
constinit std::uint64_t rebuild_clock = 0;

RebuiltCurve* rebuilt_record_of(const 卍贝兹2次& curve) {
  for (RebuiltCurve& r : rebuilt_curves) {
    if (r.curve == &curve) return &r;
  }
  return nullptr;
}

void remember_rows(RebuiltCurve& memo, const 卍贝兹2次& curve, int first, int last) {
  const std::vector<draw_row>& rows = curve.line_set.V段序V4乛画;
  for (int r = first; r <= last; ++r) memo.barbs[at(r)] = {rows[at(r)][2], rows[at(r)][3]};
}

// Everything the rebuild left, for the next rebuild of the record.
void remember_rebuild(const 卍贝兹2次& curve) {
  RebuiltCurve* memo = rebuilt_record_of(curve);
  if (memo == nullptr) {
    memo = &rebuilt_curves[0];
    for (RebuiltCurve& r : rebuilt_curves) {
      if (r.used < memo->used) memo = &r;
    }
  }
  memo->curve = nullptr;
  // Only a smoothed curve's sections are reused.
  if (curve.isize < 3 || curve.placed_nodes <= 2) return;
  memo->curve = &curve;
  memo->used = ++rebuild_clock;
  memo->counts = section_sample_counts;
  memo->nodes.resize(at(curve.isize));
  for (int i = 0; i < curve.isize; ++i) memo->nodes[at(i)] = node_bits(curve.nodes[i]);
  memo->samples = curve.samples;
  memo->barbs.resize(curve.samples.size() - 1);
  remember_rows(*memo, curve, 0, static_cast<int>(curve.samples.size()) - 2);
}

// Sections first to last as the smoothing reaches from node changes: a
// moved node changes the handles of itself and its two neighbours (and the
// end nodes', which follow the second and second-last), so the sections
// from two before it to one after it; a changed factor the section on its
// side. Result: false when a node's handles are not as the rebuild left
// them (changed by something else): then nothing is reused.
bool changed_sections(const RebuiltCurve& memo, const 卍贝兹2次& curve, int& r_first, int& r_last) {
  const int k = curve.isize;
  r_first = k;
  r_last = -1;
  for (int i = 0; i < k; ++i) {
    const CurveNode& n = curve.nodes[i];
    const NodeBits& m = memo.nodes[at(i)];
    if (!same_bits(n.in_handle_point, m.in_handle_point) || !same_bits(n.out_handle_point, m.out_handle_point) ||
        !same_bits(n.in_handle, m.in_handle) || !same_bits(n.out_handle, m.out_handle)) {
      return false;
    }
    if (!same_bits(n.position, m.position)) {
      r_first = std::min(r_first, i - 2);
      r_last = std::max(r_last, i + 1);
    } else if (!same_bits(n.in_weight, m.in_weight) || !same_bits(n.out_weight, m.out_weight)) {
      r_first = std::min(r_first, i - 1);
      r_last = std::max(r_last, i);
    }
  }
  r_first = std::max(r_first, 0);
  r_last = std::min(r_last, k - 2);
  return true;
}

// Whether samples [from, to) are those the rebuild left.
bool samples_kept(const RebuiltCurve& memo, const 卍贝兹2次& curve, std::size_t from, std::size_t to) {
  return from >= to || std::memcmp(&curve.samples[from], &memo.samples[from], (to - from) * sizeof(卍Vector)) == 0;
}

// Whether a row's four points are bit for bit samples s[0], s[1] and the
// two barb ends.
bool row_is(const 卍Vector* row, const 卍Vector* s, const std::array<卍Vector, 2>& barbs) {
#if defined(__SSE2__)
  auto same = [](const 卍Vector& a, const 卍Vector& b) {
    return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&a)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b)));
  };
  const __m128i all = _mm_and_si128(_mm_and_si128(same(row[0], s[0]), same(row[1], s[1])),
                                    _mm_and_si128(same(row[2], barbs[0]), same(row[3], barbs[1])));
  return _mm_movemask_epi8(all) == 0xFFFF;
#else
  return same_bits(row[0], s[0]) && same_bits(row[1], s[1]) && same_bits(row[2], barbs[0]) &&
         same_bits(row[3], barbs[1]);
#endif
}

// Whether rows [from, to) hold what the rebuild wrote.
bool rows_kept(const RebuiltCurve& memo, const 卍贝兹2次& curve, int from, int to) {
  const std::vector<draw_row>& rows = curve.line_set.V段序V4乛画;
  for (int r = from; r < to; ++r) {
    const draw_row& row = rows[at(r)];
    if (row.size() < 4 || !row_is(row.data(), &memo.samples[at(r)], memo.barbs[at(r)])) return false;
  }
  return true;
}

// The rebuild of only the sections the changed nodes reach, their rows and
// the handles, when everything else of the curve is as its last rebuild
// left it (checked bit for bit), so that the result is that of rebuilding
// everything. Result: false when that cannot be shown (another record, a
// changed count, changed samples, rows or handles, the straight curve, all
// sections changed): nothing was written.
bool rebuild_changed_sections(卍贝兹2次& curve, int per_section) {
  RebuiltCurve* memo = rebuilt_record_of(curve);
  const int k = curve.isize;
  if (memo == nullptr || k < 3 || curve.placed_nodes <= 2 || memo->nodes.size() != at(k)) return false;
  // The counts as the smoothing sizes them.
  section_sample_counts.resize(at(k - 1), per_section);
  const std::size_t count = curve.samples.size();
  if (section_sample_counts != memo->counts || count != memo->samples.size() ||
      curve.line_set.V段序V4乛画.size() != count || count < 2) {
    return false;
  }
  int first = 0;
  int last = -1;
  if (!changed_sections(*memo, curve, first, last)) return false;
  if (first == 0 && last == k - 2) return false;

  // Samples [from, to) and rows [row_from, row_to) are redone (rows in the
  // barbs' groups of four), the rest must be as the last rebuild left it.
  std::size_t from = count;
  std::size_t to = count;
  int row_from = static_cast<int>(count) - 1;
  int row_to = row_from;
  if (first <= last) {
    std::size_t start = 1;
    for (int j = 0; j < first; ++j) start += at(std::max(section_sample_counts[at(j)], 0));
    std::size_t end = start;
    for (int j = first; j <= last; ++j) end += at(std::max(section_sample_counts[at(j)], 0));
    from = first == 0 ? 0 : start;
    to = end;
    row_from = std::max(static_cast<int>(from) - 1, 0) / 4 * 4;
    row_to = std::min(static_cast<int>(to), static_cast<int>(count) - 1);
  }
  if (!samples_kept(*memo, curve, 0, from) || !samples_kept(*memo, curve, to, count) ||
      !rows_kept(*memo, curve, 0, row_from) || !rows_kept(*memo, curve, row_to, static_cast<int>(count) - 1)) {
    return false;
  }

  if (first <= last) {
    bezier_smooth_sections(curve, first, last);
    size_barb_rows(curve);
    barb_rows(curve, row_from, row_to - 1);
  } else {
    size_barb_rows(curve);
  }
  memo->used = ++rebuild_clock;
  for (int i = 0; i < k; ++i) memo->nodes[at(i)] = node_bits(curve.nodes[i]);
  if (from < to) std::memcpy(&memo->samples[from], &curve.samples[from], (to - from) * sizeof(卍Vector));
  remember_rows(*memo, curve, row_from, row_to - 1);
  return true;
}

}  // namespace

void curve_rebuild(卍贝兹2次& curve, int segments) {
  if (rebuild_changed_sections(curve, curve_samples_per_section(curve.isize, segments))) {
    curve_flag_end_nodes(curve);
    curve_write_handles(curve);
    return;
  }
  curve_rebuild_all(curve, segments);
  remember_rebuild(curve);
}

void curve_rebuild_forget(const 卍贝兹2次& curve) {
  RebuiltCurve* memo = rebuilt_record_of(curve);
  if (memo != nullptr) memo->curve = nullptr;
}

bool curve_build_current_path(const int* autoAxis, const int* planeMode, int spacing, const int* segments) {
  PathBlock* block = 网传G.current_block;
  卍贝兹2次* curve = current_curve;
  assert(block != nullptr && curve != nullptr && autoAxis != nullptr && planeMode != nullptr && segments != nullptr &&
         "curve_build_current_path: point current_block and current_curve at the path first");
  if (block == nullptr || curve == nullptr || autoAxis == nullptr || planeMode == nullptr || segments == nullptr) {
    return true;
  }
  std::vector<PathPoint>& points = block->path_points;
  const int n = std::min(tool_path_length(*block), static_cast<int>(points.size()));
  if (n < 1) return true;
  const int last = n - 1;
  const int mid = n / 2;

  // Object space until the curve is laid.
  const 卍Vector face_start = path_point_position(points[0]);
  卍Vector face_middle = path_point_position(points[at(mid)]);
  卍Vector face_end = path_point_position(points[at(last)]);
  tool_flatten_path_if_asked(*block, *autoAxis, *planeMode, face_start, mid, last, face_middle, face_end);
  tool_record_world_plane_normal(*block);

  curve_rebuild_forget(*curve);
  curve_place_nodes(*curve, points, n, curve_node_spacing(spacing));
  const int per_section = curve_samples_per_section(curve->placed_nodes, *segments);
  curve->sample_count = sample_total(curve->placed_nodes, per_section);
  if (curve->placed_nodes > 2) {
    // A new edit: every section gets the current setting.
    section_sample_counts.assign(at(curve->isize - 1), per_section);
    curve_smooth(*curve, per_section);
    curve_respace_nodes(*curve);
  }
  curve_smooth(*curve, per_section);
  curve_flag_end_nodes(*curve);

  curve_to_world(*curve);
  curve_draw_direction_barbs(*curve);
  curve_write_handles(*curve);
  curve_write_face(block->block_index, face_start, face_middle, face_end);
  return true;
}
