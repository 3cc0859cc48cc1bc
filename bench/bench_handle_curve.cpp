// The handle tool's curve drag as the modal operator drives it: one step of
// a held inner node for a mouse move, on a curve of 501 nodes with 10
// samples per section (5,001 samples), alone and with the redraw hand-over
// that follows it (下上曲线画, 下上点厶画); and one step of the end node two
// such curves share in plane mode -1, which rebuilds both curves and writes
// the neighbour's into its path's 501 vertices; and one step of a held
// tangent handle of the inner node (its out factor, the curve rebuilt),
// with the hand-over that also takes the tangent segments (下上一一画db).
// The curves are the two sides of an L on a 500 x 500 grid (a node on every
// path point), bulging within the grid's plane; the mouse goes back and
// forth, so that every step moves the node or the handle.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "BlenderLib/mesh/path_set.h"
#include "BlenderLib/view/exports.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/画画/exports.h"
#include "KestoLib/画画/overlay_sets.h"
#include "bench/bench_scene.h"
#include "tests/host/event_driver.h"
#include "tools/圆弧/tool_state.h"
#include "tools/～/exports.h"

namespace {

using bench::QuietConsole;

constexpr int kCells = 500;        // grid_desc(500, 500): two paths of 501 vertices
constexpr float kSpacing = 10.0f;  // 10 pixels apart across, 5 up, in the scene's view
constexpr int kSamples = 10;       // per Bezier section
constexpr int kInnerNode = 150;    // of path 0, within the 300 handles the sizing gives

// The grid with column 0 (path 0, from the top) and row 0 (path 1) bulging
// inward within the grid's plane by a tenth of their length.
th::MeshDesc l_grid() {
  th::MeshDesc d = th::grid_desc(kCells, kCells, kSpacing);
  const float length = kCells * kSpacing;
  for (int i = 1; i < kCells; ++i) {
    const float h = 0.1f * length * std::sin(3.14159265f * float(i) / float(kCells));
    d.verts[std::size_t(th::grid_vertex(kCells, 0, i))][0] += h;
    d.verts[std::size_t(th::grid_vertex(kCells, i, 0))][1] += h;
  }
  return d;
}
std::vector<int> l_chain() {
  std::vector<int> chain = th::grid_column(kCells, 0, kCells, 0);
  const std::vector<int> row = th::grid_row(kCells, 0, 1, kCells);
  chain.insert(chain.end(), row.begin(), row.end());
  return chain;
}

// The curve edit with a node held: inner node kInnerNode of path 0 (plane
// mode 0) or the corner, node 0 of path 1 (plane mode -1; path 0's last
// node is past its handle set's 300 entries); or the out handle (tangent
// handle 2) of inner node kInnerNode, shown by W over the node.
struct HeldNode {
  enum Kind { inner, corner, tangent };

  bench::ToolScene s{l_grid(), {{U8("ip每节曲段数"), kSamples}, {U8("ip乚隔数"), 1}}};
  th::EventDriver ev{s.host, s.ctx, s.view.window, s.view.region};
  Kind kind = inner;
  bool ready = false;
  std::array<int, 2> at{};
  std::array<int, 2> step_px{3, 2};  // the mouse's way back and forth
  int step = 0;

  std::vector<RegionPoint2> handles[4];
  std::vector<RegionPoint2> polylines[4];
  std::vector<RegionPoint2> segments;
  std::vector<RegionSlot4> faces;
  std::vector<TriangleOut> rows;
  std::vector<RegionSlot4> db_segments;
  int counts[10] = {};
  float colours[10][4] = {};

  HeldNode() {
    th::select_chain(s.mesh, l_chain());
    s.keep_original(2 * (kCells + 1) - 1);
  }

  // The start and the grab of kind's node, from the mesh as built.
  void grab(Kind k) {
    QuietConsole quiet;
    kind = k;
    // The last kind's drag and tangent mode end first.
    ev.release(th::layout::kLEFTMOUSE);
    ev.press(th::layout::kMIDDLEMOUSE);
    s.restore();
    const int plane_mode = k == corner ? -1 : 0;
    ev.set_tool_args(0, plane_mode);
    ev.size_curve_tool();
    ready = false;
    if (iΔΔ画曲线多条(s.context(), s.object(), 0, plane_mode, 0, 0) != 1 || 网传G.i路径数 != 2) return;
    const OverlayReportedSizes& sizes = overlay_reported_sizes;
    for (int p = 0; p < 4; ++p) {
      handles[p].resize(std::size_t(sizes.curve_handles[p]));
      polylines[p].resize(4 * std::size_t(sizes.curve_polylines[p]));
    }
    segments.resize(2 * std::size_t(sizes.segments));
    faces.resize(5 * std::size_t(sizes.faces));
    rows.resize(5);
    db_segments.resize(3 * std::size_t(sizes.debug_segments));
    hand_over();
    const int path = k == corner ? 1 : 0, node = k == corner ? 0 : kInnerNode;
    const RegionPoint2 h = handles[path][std::size_t(node)];
    at = {int(std::lround(h.x)), int(std::lround(h.y))};
    step_px = {3, 2};
    ev.move(at[0], at[1]);
    if (k == tangent && !show_tangent_handle(h)) return;
    ev.press(th::layout::kLEFTMOUSE);
    step = 0;  // the first step moves away from the press
    const 卍贝兹2次& curve = overlay_curve(path);
    const 卍Vector before = curve.nodes[node].position;
    drag_step();
    const 卍Vector after = curve.nodes[node].position;
    const bool sizes_ok = curve.isize == kCells + 1 && curve.samples.size() == std::size_t(kCells * kSamples + 1);
    if (k == tangent) {
      ready = sizes_ok && handle_tool_state.grabbed_tangent == 2 && handle_tool_state.is_dragging &&
              curve.nodes[node].out_weight != 1.0f && after.x == before.x && after.y == before.y;
      return;
    }
    ready = handle_tool_state.grabbed_index == node && handle_tool_state.current_path == path &&
            curve.isize == kCells + 1 && curve.samples.size() == std::size_t(kCells * kSamples + 1) &&
            (after.x != before.x || after.y != before.y) && (k == inner || s.moved());
  }

  // W pressed and released over the hovered node at its pixel h, the
  // redraw, then the mouse over the drawn out handle, which the steps move
  // 4 pixels along the handle and back. Result: whether the handle was
  // drawn.
  bool show_tangent_handle(const RegionPoint2& h) {
    ev.press(th::layout::kWKEY);
    ev.release(th::layout::kWKEY);
    hand_over_with_segments();
    const TriangleOut& t = rows[2];
    const float half = (t.corners[1].x - t.corners[0].x) / 2;
    const float rx = t.corners[2].x, ry = t.corners[2].y - half;
    const float dx = rx - h.x, dy = ry - h.y, d = std::hypot(dx, dy);
    if (!(d > 1.0f)) return false;
    at = {int(std::lround(rx)), int(std::lround(ry))};
    step_px = {int(std::lround(4 * dx / d)), int(std::lround(4 * dy / d))};
    ev.move(at[0], at[1]);
    return true;
  }

  [[gnu::noinline]] void drag_step() {
    const int sign = (step++ & 1) != 0 ? 0 : 1;
    ev.move(at[0] + step_px[0] * sign, at[1] + step_px[1] * sign);
  }

  [[gnu::noinline]] void hand_over() {
    int* c = counts;
    auto lines = [this](int p) { return reinterpret_cast<RegionPoint2(*)[4]>(polylines[p].data()); };
    下上曲线画(&c[0], handles[0].data(), colours[0], &c[1], handles[1].data(), colours[1], &c[2], handles[2].data(),
            colours[2], &c[3], handles[3].data(), colours[3], &c[4],
            reinterpret_cast<RegionPoint2(*)[2]>(segments.data()), colours[4], &c[5], lines(0), colours[5], &c[6],
            lines(1), colours[6], &c[7], lines(2), colours[7], &c[8], lines(3), colours[8], &c[9],
            reinterpret_cast<RegionSlot4(*)[5]>(faces.data()));
    下上点厶画(&c[9], rows.data());
  }

  // The hand-over of a tangent drag: the curves and rows, and the tangent
  // handles' segments.
  [[gnu::noinline]] void hand_over_with_segments() {
    hand_over();
    下上一一画db(&counts[9], reinterpret_cast<RegionSlot4(*)[3]>(db_segments.data()));
  }
};

HeldNode& held(HeldNode::Kind kind) {
  static std::unique_ptr<HeldNode> h;
  if (!h) h = std::make_unique<HeldNode>();
  if (!h->ready || h->kind != kind) h->grab(kind);
  return *h;
}

void set_counters(benchmark::State& state, const HeldNode& h) {
  state.counters["nodes"] = overlay_curve(0).isize;
  state.counters["samples"] = double(overlay_curve(0).samples.size());
  state.counters["written"] = h.kind == HeldNode::corner ? kCells + 1 : 0;
}

template <class Body>
void run(benchmark::State& state, HeldNode::Kind kind, Body body) {
  HeldNode& h = held(kind);
  if (!h.ready) state.SkipWithError("the node was not grabbed or does not follow the mouse");
  for (auto _ : state) {
    body(h);
    benchmark::ClobberMemory();
  }
  set_counters(state, h);
}

void BM_CurveNodeStepAndHandOver(benchmark::State& state) {
  run(state, HeldNode::inner, [](HeldNode& h) {
    h.drag_step();
    h.hand_over();
  });
}
void BM_CurveNodeStep(benchmark::State& state) {
  run(state, HeldNode::inner, [](HeldNode& h) { h.drag_step(); });
}
void BM_CurveNodeHandOver(benchmark::State& state) {
  run(state, HeldNode::inner, [](HeldNode& h) { h.hand_over(); });
}
void BM_CurveCornerStep(benchmark::State& state) {
  run(state, HeldNode::corner, [](HeldNode& h) { h.drag_step(); });
}

void BM_TangentHandleStepAndHandOver(benchmark::State& state) {
  run(state, HeldNode::tangent, [](HeldNode& h) {
    h.drag_step();
    h.hand_over_with_segments();
  });
}
void BM_TangentHandleStep(benchmark::State& state) {
  run(state, HeldNode::tangent, [](HeldNode& h) { h.drag_step(); });
}

BENCHMARK(BM_CurveNodeStepAndHandOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveNodeStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveNodeHandOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveCornerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TangentHandleStepAndHandOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TangentHandleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
