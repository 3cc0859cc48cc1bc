// The path tools' records as the fuzz checks read them: with fuzz_reset.cpp
// and fuzz_node_mirror.cpp one of the files of the harness that see the
// module's own headers. It reads module state only, no host record.
#include "tests/fuzz/fuzz_tool_records.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/arc.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/handle_state.h"
#include "tools/手柄Tarnix/hit_test.h"

namespace fuzz {

namespace {

// The first non-finite float of the records walked, named for the report.
class FiniteWalk {
 public:
  void value(float f, const char* what) {
    // Once bad_ is set, later values are skipped, so the report names the first failure in walk
    // order. NaN and both infinities count as bad.
    if (bad_.empty() && !std::isfinite(f)) bad_ = record_ + " " + what;
  }
  void vec(const 卍Vector& v, const char* what) {
    value(v.x, what);
    value(v.y, what);
    value(v.z, what);
    value(v.w, what);
  }
  void list(const std::vector<卍Vector>& l, const char* what) {
    for (const 卍Vector& v : l) vec(v, what);
  }
  void rows(const std::vector<draw_row>& r, const char* what) {
    for (const draw_row& row : r) list(row, what);
  }
  void points(const PointDrawSet& s) {
    list(s.points, "handle_set.points");
    list(s.projected_points, "handle_set.projected_points");
    list(s.row_screen_points, "handle_set.row_screen_points");
    rows(s.rows, "handle_set.rows");
    vec(s.colour, "handle_set.colour");
  }
  // The callers pass the list names because arcs and curves report their draw sets differently;
  // the two colour names are shared.
  void lines(const LineDrawSet& s, const char* polylines, const char* segments) {
    rows(s.V段序V4乛画, polylines);
    rows(s.segments, segments);
    vec(s.polyline_colour, "polyline colour");
    vec(s.segment_colour, "segment colour");
  }

  void arc(int k, const 卍画圆& a) {
    record_ = "arc " + std::to_string(k);
    vec(a.start_point, "start_point");
    vec(a.middle_point, "middle_point");
    vec(a.end_point, "end_point");
    // Only these three fields are excused for a degenerate arc. Its normal, angle, samples and
    // draw sets are still checked, so they must be finite there too.
    if (!a.degenerate) {
      vec(a.centre, "centre");
      vec(a.radius_vector, "radius_vector");
      value(a.radius, "radius");
    }
    vec(a.arc_normal, "arc_normal");
    vec(a.start_from_middle, "start_from_middle");
    vec(a.end_from_middle, "end_from_middle");
    vec(a.middle_travel, "middle_travel");
    value(a.angle, "angle");
    value(a.angle_step, "angle_step");
    list(a.V丅圆点, "samples");
    vec(a.colour, "colour");
    points(a.handle_set);
    lines(a.画线, "画线 polylines", "画线 segments");
  }

  void curve(int k, const 卍贝兹2次& c) {
    record_ = "curve " + std::to_string(k);
    if (c.nodes != nullptr) {
      // Bounded by capacity as well as isize, so a count larger than the node array is not
      // followed past its end.
      for (int i = 0; i < c.isize && i < c.capacity; ++i) {
        const CurveNode& n = c.nodes[i];
        vec(n.position, "node position");
        vec(n.in_handle_point, "node in_handle_point");
        vec(n.out_handle_point, "node out_handle_point");
        vec(n.in_handle, "node in_handle");
        vec(n.out_handle, "node out_handle");
        value(n.in_weight, "node in_weight");
        value(n.out_weight, "node out_weight");
      }
    }
    list(c.samples, "samples");
    vec(c.colour, "colour");
    points(c.handle_set);
    lines(c.line_set, "line_set polylines", "line_set segments");
  }

  // Empty as long as every float walked so far was finite.
  const std::string& bad() const { return bad_; }

 private:
  std::string record_;
  std::string bad_;
};

}  // namespace

// One walk covers all the blocks, whether or not a path uses them, in the order arc 0, curve 0,
// arc 1 and so on. A bad end point in arc 2 is reported as "arc 2 end_point" after the call.
void check_tool_records_finite(const std::string& call) {
  FiniteWalk walk;
  for (int k = 0; k < path_block_count; ++k) {
    walk.arc(k, overlay_arc(k));
    walk.curve(k, overlay_curve(k));
  }
  if (!walk.bad().empty()) fail("a float of the path tools' records is not finite", call + ": " + walk.bad());
}

bool handle_drawn_under(const void* region, int px, int py) {
  const HandleToolState& st = handle_tool_state;
  if (!handle_records_ready()) return false;
  // The null tests come first: without them a null region would match an empty cache.
  if (context_cache.view3d_region == nullptr || context_cache.rv3d == nullptr ||
      static_cast<const void*>(context_cache.view3d_region) != region) {
    return false;
  }
  const int paths = 网传G.i路径数;
  // The count is checked before it bounds the loop, since k indexes the overlay records.
  if (paths < 1 || paths > path_block_count) return false;
  const float mx = static_cast<float>(px), my = static_cast<float>(py);
  for (int k = 0; k < paths; ++k) {
    const PointDrawSet& h = st.tool_mode == path_tool_arcs ? overlay_arc(k).handle_set : overlay_curve(k).handle_set;
    for (int i = 0; i < h.used; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      // The used count can exceed either list's size. Both are read by the same index, so the
      // first one out of range ends this set.
      if (at >= h.projected_points.size() || at >= h.points.size()) break;
      const 卍Vector& s = h.projected_points[at];
      // Both coordinates must be exactly zero to skip; a handle on just one screen edge is still
      // tested.
      if (s.x == 0.0f && s.y == 0.0f) continue;
      // A square, not a circle: a handle at x = 100 is hit from pixel 97 to 103, while 96 and 104
      // miss.
      if (s.x - 4.0f < mx && mx < s.x + 4.0f && s.y - 4.0f < my && my < s.y + 4.0f) return true;
    }
  }
  return false;
}

// Points into the tools' own matrix, not a copy: a caller comparing values across a start must
// save them first.
const float* tool_matrix() { return tool_object_matrix.m; }

// Compared with -1 because index 0 is a valid handle.
bool handle_hovered() { return handle_tool_state.hovered_index != -1; }

}  // namespace fuzz
