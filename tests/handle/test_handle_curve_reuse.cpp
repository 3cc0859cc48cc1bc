// The rebuild of a dragged curve reuses what the last rebuild of the same
// record left where the moved nodes do not reach. Whatever it reuses, the
// curve after every event must be bit for bit the curve a rebuild of every
// section gives from the state before the event with the nodes the event
// left: samples, handles, end-node flags, arrow rows with their barbs and
// handle points. Checked through the exports over drags of inner, second,
// second-last, first and last nodes, shared corners in plane mode -1, a
// tangent handle, and with the reused state changed behind the rebuild's
// back.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/math/bezier_smooth.h"
#include "tests/handle/handle_tangent_drag.h"
#include "tools/手柄Tarnix/handle_state.h"
#include "tools/～/curve_build.h"

namespace handle_test {
namespace {

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What a rebuild reads and writes of a node.
bool same_node(const CurveNode& a, const CurveNode& b) {
  return same_bits(a.position, b.position) && same_bits(a.in_handle_point, b.in_handle_point) &&
         same_bits(a.out_handle_point, b.out_handle_point) && same_bits(a.in_handle, b.in_handle) &&
         same_bits(a.out_handle, b.out_handle) && same_bits(a.in_weight, b.in_weight) &&
         same_bits(a.out_weight, b.out_weight);
}

bool same_rows(const std::vector<draw_row>& a, const std::vector<draw_row>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (!same_points(a[r], b[r])) return false;
  }
  return true;
}

bool same_curve(const 卍贝兹2次& a, const 卍贝兹2次& b) {
  if (a.isize != b.isize || !same_points(a.samples, b.samples) || !same_rows(a.line_set.V段序V4乛画, b.line_set.V段序V4乛画)) {
    return false;
  }
  for (int i = 0; i < a.isize; ++i) {
    if (!same_node(a.nodes[i], b.nodes[i])) return false;
  }
  return true;
}

class CurveRebuildReuse : public HandleTangentDrag {
 protected:
  // The U of three paths, one chain, a node on every path point (seven a
  // curve), in plane mode -1.
  MeshObject start_u() {
    make_view_file(close_top_view());
    MeshObject mo = make_curve_shape(u_shape(), identity_mat(), false, 0);
    ev().size_curve_tool();
    const std::vector<Co> at_start = positions(mo);
    EXPECT_EQ(start_curves(mo, 1, 0, -1, 0), 1);
    EXPECT_EQ(网传G.i路径数, 3);
    paths_ = CollectedPaths::take(at_start);
    ev().redraw();
    ev().take_redraw_tag();
    ev().set_tool_args(0, -1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(overlay_curve(k).isize, 7);
    return mo;
  }

  // before with the nodes of now (positions and factors), every section
  // rebuilt, against now, bit for bit.
  void expect_full_rebuild(const 卍贝兹2次& before, const 卍贝兹2次& now, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(before.isize, now.isize);
    卍贝兹2次 ref = before;
    for (int i = 0; i < ref.isize; ++i) {
      ref.nodes[i].position = now.nodes[i].position;
      ref.nodes[i].in_weight = now.nodes[i].in_weight;
      ref.nodes[i].out_weight = now.nodes[i].out_weight;
    }
    curve_rebuild_all(ref, handle_step.segments_per_section);
    EXPECT_TRUE(same_points(ref.samples, now.samples)) << "samples";
    for (int i = 0; i < ref.isize; ++i) EXPECT_TRUE(same_node(ref.nodes[i], now.nodes[i])) << "node " << i;
    const std::vector<draw_row>& want = ref.line_set.V段序V4乛画;
    const std::vector<draw_row>& got = now.line_set.V段序V4乛画;
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t r = 0; r < want.size(); ++r) {
      if (!same_points(want[r], got[r])) {
        ADD_FAILURE() << "arrow row " << r;
        break;
      }
    }
    EXPECT_EQ(ref.line_set.polylines_used, now.line_set.polylines_used);
    EXPECT_EQ(ref.line_set.polyline_capacity, now.line_set.polyline_capacity);
    EXPECT_TRUE(same_bits(ref.line_set.polyline_colour, now.line_set.polyline_colour));
    EXPECT_TRUE(same_points(ref.handle_set.points, now.handle_set.points)) << "handle points";
    EXPECT_EQ(ref.handle_set.used, now.handle_set.used);
    for (int i = 0; i < ref.isize; ++i) EXPECT_EQ(*bool2_at(ref.node_flags, i), *bool2_at(now.node_flags, i)) << i;
    ++checked_;
  }

  // One event; then the curve it drags (-1: none) and every curve it
  // changed are checked against the full rebuild.
  void checked(int dragged, const std::function<void()>& event) {
    std::vector<卍贝兹2次> before;
    for (int k = 0; k < 3; ++k) before.push_back(overlay_curve(k));
    event();
    for (int k = 0; k < 3; ++k) {
      if (k != dragged && same_curve(before[std::size_t(k)], overlay_curve(k))) continue;
      expect_full_rebuild(before[std::size_t(k)], overlay_curve(k), "curve " + std::to_string(k));
    }
    ev().redraw();
  }

  // Node j of curve k grabbed at its pixel, moved by the steps, released.
  void drag_node(int k, int j, const std::vector<PixelStep>& steps) {
    SCOPED_TRACE("node " + std::to_string(j) + " of curve " + std::to_string(k));
    const std::array<int, 2> at = node_pixel(k, j);
    const 卍Vector start = overlay_curve(k).nodes[j].position;
    checked(-1, [&] { ev().move(at[0], at[1]); });
    checked(k, [&] { ev().press(LEFTMOUSE); });
    EXPECT_EQ(handle_tool_state.grabbed_index, j);
    EXPECT_EQ(handle_tool_state.current_path, k);
    for (const PixelStep& s : steps) checked(k, [&] { ev().move(at[0] + s.dx, at[1] + s.dy); });
    checked(k, [&] { ev().release(LEFTMOUSE); });
    EXPECT_FALSE(same_bits(start, overlay_curve(k).nodes[j].position)) << "the node did not move";
  }

  int checked_ = 0;
};

const std::vector<PixelStep> kSteps = {{4, 0}, {9, 3}, {-6, 7}};

TEST_F(CurveRebuildReuse, DragsOfEveryKindOfNodeGiveTheFullRebuild) {
  start_u();
  drag_node(1, 3, kSteps);  // inner
  drag_node(1, 1, kSteps);  // second
  drag_node(1, 5, kSteps);  // second last
  drag_node(1, 3, kSteps);  // inner again
  drag_node(0, 0, kSteps);  // first node of the chain
  drag_node(1, 6, kSteps);  // corner: carries curve 2
  drag_node(0, 6, kSteps);  // corner: carries curve 1 (its first node)
  drag_node(2, 2, kSteps);
  drag_node(2, 6, kSteps);  // last node of the chain
  drag_node(1, 3, kSteps);
  EXPECT_GE(checked_, 50);
}

TEST_F(CurveRebuildReuse, TangentHandleDragGivesTheFullRebuild) {
  start_u();
  const int k = 1, j = 3;
  drag_node(k, j, kSteps);
  const std::array<TangentModel, 2> m = show_tangents(k, j);
  for (int i : {2, 1}) {
    SCOPED_TRACE("handle " + std::to_string(i));
    const float before = i == 1 ? overlay_curve(k).nodes[j].in_weight : overlay_curve(k).nodes[j].out_weight;
    const std::array<int, 2> at = row_pixel(i);
    checked(-1, [&] { ev().move(at[0], at[1]); });
    checked(k, [&] { ev().press(LEFTMOUSE); });
    for (const PixelStep& s : handle_steps(m[std::size_t(i - 1)], {{6, 0}, {14, 3}, {-5, 0}})) {
      checked(k, [&] { ev().move(at[0] + s.dx, at[1] + s.dy); });
    }
    checked(k, [&] { ev().release(LEFTMOUSE); });
    const float after = i == 1 ? overlay_curve(k).nodes[j].in_weight : overlay_curve(k).nodes[j].out_weight;
    EXPECT_NE(before, after) << "the factor did not change";
  }
}

// What changes the reused state between two drags of node 3 of curve 1,
// away from the sections node 3 reaches.
struct Tamper {
  const char* name;
  std::function<void(卍贝兹2次&)> change;
};

void PrintTo(const Tamper& t, std::ostream* os) { *os << t.name; }

class ReusedStateChanged : public CurveRebuildReuse, public ::testing::WithParamInterface<Tamper> {};

TEST_P(ReusedStateChanged, TheNextDragStillGivesTheFullRebuild) {
  start_u();
  drag_node(1, 3, kSteps);
  GetParam().change(overlay_curve(1));
  drag_node(1, 3, kSteps);
  drag_node(1, 3, {{-3, 2}});
}

INSTANTIATE_TEST_SUITE_P(
    , ReusedStateChanged,
    ::testing::Values(Tamper{"Barb", [](卍贝兹2次& c) { c.line_set.V段序V4乛画[1][2].x += 0.5f; }},
                      Tamper{"RowStart", [](卍贝兹2次& c) { c.line_set.V段序V4乛画[0][0].y += 0.5f; }},
                      Tamper{"RowEnd", [](卍贝兹2次& c) { c.line_set.V段序V4乛画[2][1].x += 0.5f; }},
                      Tamper{"AcrossEnd", [](卍贝兹2次& c) { c.line_set.V段序V4乛画[1][3].z += 0.5f; }},
                      Tamper{"LastRowAcrossEnd",
                             [](卍贝兹2次& c) { c.line_set.V段序V4乛画[c.samples.size() - 2][3].y += 0.5f; }},
                      Tamper{"Sample", [](卍贝兹2次& c) { c.samples[1].z += 0.5f; }},
                      Tamper{"Handle", [](卍贝兹2次& c) { c.nodes[0].out_handle.x += 0.5f; }},
                      Tamper{"FarNodeMoved", [](卍贝兹2次& c) { c.nodes[6].position.y += 0.25f; }},
                      Tamper{"Factor", [](卍贝兹2次& c) { c.nodes[0].out_weight = 0.5f; }},
                      Tamper{"SectionCount", [](卍贝兹2次&) { section_sample_counts[0] += 1; }},
                      Tamper{"ZeroedRows",
                             [](卍贝兹2次& c) {
                               for (draw_row& row : c.line_set.V段序V4乛画) {
                                 for (卍Vector& p : row) p = 卍Vector{};
                               }
                             }}),
    [](const ::testing::TestParamInfo<Tamper>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handle_test
