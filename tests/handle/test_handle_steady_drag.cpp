// A dragged handle goes where the mouse is and nowhere else: the arc's
// middle handle and a curve point's tangent handle, in the top, a tilted and
// a perspective view. Events at a mouse that has stopped move nothing, and
// one long move ends where many small ones to the same pixel end: the same
// arc or curve and, after the apply, the same vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/handle/handle_tangent_drag.h"
#include "tests/handle/handle_views.h"

namespace handle_test {
namespace {

// What one drag left: the handle after every move, the arc's or curve's
// samples after the release and the vertices after the apply.
struct DragOutcome {
  std::vector<D3> handle;
  std::vector<D3> samples;
  std::vector<Co> vertices;
};

std::vector<D3> d3s(const std::vector<卍Vector>& v) {
  std::vector<D3> out;
  for (const 卍Vector& p : v) out.push_back(d3c(p));
  return out;
}

// Pixels along a handle's screen direction: the given count in one move,
// or that many moves of one pixel each.
std::vector<AlongAcross> one_move(int pixels) { return {{double(pixels), 0}}; }
std::vector<AlongAcross> pixel_moves(int pixels) {
  std::vector<AlongAcross> out;
  for (int i = 1; i <= pixels; ++i) out.push_back({double(i), 0});
  return out;
}
// A move of the given pixels, then still events at the same pixel.
std::vector<AlongAcross> move_then_still(int pixels, int still) {
  return std::vector<AlongAcross>(std::size_t(still) + 1, {double(pixels), 0});
}

class SteadyDrag : public HandleTangentDrag, public ::testing::WithParamInterface<DragView> {
 protected:
  // A new file in the parameter's view, every module record as at load.
  void fresh_file() {
    reset_all();
    curve_tool_test::reset_curve_records();
    reset_handle_globals();
    make_view_file(GetParam().make());
  }

  // 1e-4 of the size of the grid's bounding box.
  double scene_tol(const MeshObject& mo) const {
    const std::vector<Co> p = positions(mo);
    D3 lo = d3(p.front()), hi = lo;
    for (const Co& c : p) {
      lo = {std::min(lo.x, double(c[0])), std::min(lo.y, double(c[1])), std::min(lo.z, double(c[2]))};
      hi = {std::max(hi.x, double(c[0])), std::max(hi.y, double(c[1])), std::max(hi.z, double(c[2]))};
    }
    return 1e-4 * dlen(hi - lo);
  }

  // What a test does to the module's state before drag event e (0 the
  // first move).
  using BeforeEvent = std::function<void(std::size_t e)>;

  // Press at at, a redraw; then each step from there with a redraw, the
  // handle taken after each; the release and the apply of the path tool
  // (apply: its export).
  template <class Handle, class Apply>
  DragOutcome drag_from(const MeshObject& mo, std::array<int, 2> at, const std::vector<PixelStep>& steps,
                        Handle handle, Apply apply, const std::vector<卍Vector>& samples,
                        const BeforeEvent& before = {}) {
    EXPECT_EQ(ev().press(LEFTMOUSE)[Slot::dragging], 1);
    ev().redraw();
    DragOutcome out;
    for (std::size_t e = 0; e < steps.size(); ++e) {
      if (before) before(e);
      const PixelStep& s = steps[e];
      EXPECT_EQ(ev().move(at[0] + s.dx, at[1] + s.dy)[Slot::dragging], 1);
      ev().redraw();
      out.handle.push_back(handle());
    }
    ev().release(LEFTMOUSE);
    out.samples = d3s(samples);
    apply(mo.object());
    out.vertices = positions(mo);
    return out;
  }

  // The L's arc 0 (its column, whose travel runs up the screen, not across
  // the tilted and the perspective view) started in a new file, its middle
  // handle hovered, grabbed and moved along its travel's screen direction.
  DragOutcome arc_drag(const std::vector<AlongAcross>& moves) {
    fresh_file();
    MeshObject mo = make_shape(l_shape(), identity_mat());
    start_edit(mo, 2);
    tol_ = scene_tol(mo);
    const int k = 0;
    const 卍画圆& arc = overlay_arc(k);
    grab_ = d3c(arc.middle_point);
    std::vector<std::array<double, 2>> along;
    for (const AlongAcross& m : moves) along.push_back({m.along, m.across});
    const std::array<int, 2> at = handle_pixel(k);
    ev().move(at[0], at[1]);
    EXPECT_EQ(handle_tool_state.hovered_index, 0);
    ev().redraw();
    return drag_from(
        mo, at, travel_steps(k, along), [&] { return d3c(arc.middle_point); },
        [](Object* ob) { Δ应用圆弧1块(nullptr, ob, 0, -1); }, arc.V丅圆点);
  }

  // The L's curve 0 (its column, whose handles run up the screen) started
  // in a new file, the tangent handles of node 1 shown, its out handle
  // hovered, grabbed and moved along its screen direction (before: see
  // drag_from).
  DragOutcome tangent_drag(const std::vector<AlongAcross>& moves, const BeforeEvent& before = {}) {
    fresh_file();
    MeshObject mo = make_curve_shape(l_shape(), identity_mat(), false, 0);
    start_curve_edit(mo, 2);
    tol_ = scene_tol(mo);
    const int k = 0, j = 1, i = 2;
    const std::array<TangentModel, 2> m = show_tangents(k, j);
    const 卍贝兹2次& curve = overlay_curve(k);
    grab_ = d3c(画点G.rows[std::size_t(i)][0]);
    const std::array<int, 2> at = row_pixel(i);
    ev().move(at[0], at[1]);
    EXPECT_EQ(handle_tool_state.grabbed_tangent, i);
    ev().redraw();
    return drag_from(
        mo, at, handle_steps(m[std::size_t(i - 1)], moves),
        [&] { return d3c(画点G.rows[std::size_t(i)][0]); }, [](Object* ob) { Δ应用曲线1块(nullptr, ob, 0, -1); },
        curve.samples, before);
  }

  // Before every event after the first, current_point designates the
  // other end of curve 1 than before (its ends lie at different depths in
  // the tilted and the perspective view): a point at another view depth
  // than the one the tangent drag was grabbed at.
  static void repoint_depth_point(std::size_t e) {
    if (e == 0) return;
    卍贝兹2次& curve = overlay_curve(1);
    current_point = &curve.nodes[e % 2 == 1 ? curve.isize - 1 : 0].position.x;
  }

  // The handle stays where the first move put it at every later event.
  void expect_still(const DragOutcome& o) const {
    ASSERT_FALSE(o.handle.empty());
    EXPECT_GT(dlen(o.handle.front() - grab_), 20 * tol_) << "the first move moves the handle";
    for (std::size_t e = 1; e < o.handle.size(); ++e) {
      expect_d3(o.handle[e], o.handle.front(), tol_, "still event " + std::to_string(e));
    }
  }

  // Two drags to the same pixel ended alike.
  void expect_alike(const DragOutcome& fast, const DragOutcome& slow) const {
    EXPECT_GT(dlen(fast.handle.back() - grab_), 20 * tol_) << "the drag moves the handle";
    expect_d3(slow.handle.back(), fast.handle.back(), tol_, "the handle");
    ASSERT_EQ(slow.samples.size(), fast.samples.size());
    for (std::size_t s = 0; s < fast.samples.size(); ++s) {
      expect_d3(slow.samples[s], fast.samples[s], tol_, "sample " + std::to_string(s));
    }
    ASSERT_EQ(slow.vertices.size(), fast.vertices.size());
    for (std::size_t v = 0; v < fast.vertices.size(); ++v) {
      expect_d3(d3(slow.vertices[v]), d3(fast.vertices[v]), tol_, "applied vertex " + std::to_string(v));
    }
  }

  D3 grab_;
  double tol_ = 0;
};

class SteadyArcDrag : public SteadyDrag {};
class SteadyTangentDrag : public SteadyDrag {};

TEST_P(SteadyArcDrag, StillMouseMovesNothing) { expect_still(arc_drag(move_then_still(10, 10))); }

TEST_P(SteadyArcDrag, OneMoveAndManySmallOnesEndAlike) {
  const DragOutcome fast = arc_drag(one_move(30));
  const DragOutcome slow = arc_drag(pixel_moves(30));
  expect_alike(fast, slow);
}

TEST_P(SteadyTangentDrag, StillMouseMovesNothing) { expect_still(tangent_drag(move_then_still(10, 10))); }

TEST_P(SteadyTangentDrag, OneMoveAndManySmallOnesEndAlike) {
  const DragOutcome fast = tangent_drag(one_move(20));
  const DragOutcome slow = tangent_drag(pixel_moves(20));
  expect_alike(fast, slow);
}

// The cursor's point on the handle line is taken at the grab's depth, not
// at the depth of whatever current_point designates at the event.
TEST_P(SteadyTangentDrag, StillMouseMovesNothingWhenTheDepthPointIsRepointed) {
  expect_still(tangent_drag(move_then_still(10, 10), repoint_depth_point));
}

TEST_P(SteadyTangentDrag, ManySmallMovesWithTheDepthPointRepointedEndAsOne) {
  const DragOutcome fast = tangent_drag(one_move(20));
  const DragOutcome slow = tangent_drag(pixel_moves(20), repoint_depth_point);
  expect_alike(fast, slow);
}

std::string view_name(const ::testing::TestParamInfo<DragView>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Views, SteadyArcDrag, ::testing::ValuesIn(drag_views()), view_name);
INSTANTIATE_TEST_SUITE_P(Views, SteadyTangentDrag, ::testing::ValuesIn(drag_views(close_top_view)), view_name);

}  // namespace
}  // namespace handle_test
