// The handle tool as the modal operator drives it during a drag: one step of
// a held middle handle for a mouse move, on an arc of 5,000 samples (four
// arcs built on the sides of a 99 x 99 patch, 50 samples per path point),
// and the redraw hand-over that follows it (下上圆画, 下上点厶画 and the faces
// of 下上画bl); each alone and the two together. The mouse goes back and
// forth along the handle's line of travel, so that every step moves it.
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
#include "tools/圆弧/exports.h"
#include "tools/圆弧/tool_state.h"

namespace {

using bench::QuietConsole;

constexpr int kGrid = 101;   // grid_desc(101, 101): 102 x 102 vertices
constexpr int kSide = 99;    // the patch from (1, 1): four paths of 100 vertices
constexpr int kSamples = 50;  // per path point: 100 x 50 - 1 segments
constexpr int kDragged = 2;  // the arc whose handle is held

// The grid with the patch's sides bulging within its plane (outward by a
// tenth of the side in the middle), so that each path gets a real arc.
th::MeshDesc bulging_patch() {
  th::MeshDesc d = th::grid_desc(kGrid, kGrid);
  const std::vector<int> ring = th::grid_patch_boundary(kGrid, 1, 1, kSide);
  for (std::size_t k = 0; k < 4; ++k) {
    const th::Co a = d.verts[std::size_t(ring[k * kSide])];
    const th::Co b = d.verts[std::size_t(ring[((k + 1) * kSide) % ring.size()])];
    const float lx = b[0] - a[0], ly = b[1] - a[1], l = std::hypot(lx, ly);
    for (int i = 1; i < kSide; ++i) {
      const float t = float(i) / float(kSide), h = 0.1f * l * std::sin(3.14159265f * t);
      d.verts[std::size_t(ring[k * kSide + std::size_t(i)])] = {a[0] + lx * t + ly / l * h, a[1] + ly * t - lx / l * h,
                                                                0.0f};
    }
  }
  return d;
}

// The arc edit with the handle of arc kDragged held, the redraw arrays in
// the sizes the sizing exports report.
struct HeldHandle {
  bench::ToolScene s{bulging_patch(), {{U8("ip每节曲段数"), kSamples}}};
  th::EventDriver ev{s.host, s.ctx, s.view.window, s.view.region};
  std::array<int, 2> at{};      // the press position
  std::array<int, 2> along{};   // a few pixels along the travel on the screen
  bool ready = false;
  int step = 0;

  std::vector<RegionPoint2> handles[4];
  std::vector<std::array<RegionPoint2, 2>> segments[4];
  std::vector<TriangleOut> rows;
  std::vector<std::array<RegionSlot4, 5>> faces;
  int counts[16] = {};
  float colours[8][4] = {};

  HeldHandle() {
    QuietConsole quiet;
    th::select_chain(s.mesh, th::grid_patch_boundary(kGrid, 1, 1, kSide), true);
    ev.size_arc_tool();
    if (iΔΔ画弧多条(s.context(), s.object(), 0, 0, 0, 0) != 1 || 网传G.i路径数 != 4) return;
    for (int k = 0; k < 4; ++k) {
      handles[k].resize(1);
      segments[k].resize(200);
    }
    rows.resize(5);
    faces.resize(10);
    hand_over();
    const RegionPoint2 h = handles[kDragged][0];
    at = {int(std::lround(h.x)), int(std::lround(h.y))};
    // The top view of the scene: a pixel per 0.01 x 100 world units across, half that up.
    const 卍Vector& d = overlay_arc(kDragged).middle_travel;
    along = {int(std::lround(d.x * 3.0f)), int(std::lround(d.y * 1.5f))};
    ev.move(at[0], at[1]);
    ev.press(th::layout::kLEFTMOUSE);
    const 卍Vector before = overlay_arc(kDragged).middle_point;
    drag_step();
    const 卍Vector after = overlay_arc(kDragged).middle_point;
    ready = handle_tool_state.grabbed_index == 0 && handle_tool_state.current_path == kDragged &&
            overlay_arc(kDragged).V丅圆点.size() == std::size_t(100 * kSamples) &&
            (after.x != before.x || after.y != before.y);
  }

  // A move to the other end of the back-and-forth. Kept out of line, as the
  // hand-over, so that a profile shows the two apart.
  [[gnu::noinline]] void drag_step() {
    const int sign = (step++ & 1) != 0 ? 0 : 1;
    ev.move(at[0] + sign * along[0], at[1] + sign * along[1]);
  }

  [[gnu::noinline]] void hand_over() {
    auto seg = [this](int k) { return reinterpret_cast<RegionPoint2(*)[2]>(segments[k].data()); };
    int* c = counts;
    下上圆画(&c[0], handles[0].data(), colours[0], &c[1], seg(0), colours[1], &c[2], handles[1].data(), colours[2],
          &c[3], seg(1), colours[3], &c[4], handles[2].data(), colours[4], &c[5], seg(2), colours[5], &c[6],
          handles[3].data(), colours[6], &c[7], seg(3), colours[7]);
    下上点厶画(&c[8], rows.data());
    下上画bl(&c[9], nullptr, colours[0], &c[10], nullptr, colours[1], &c[11], nullptr, colours[2], &c[12], nullptr,
          &c[13], nullptr, &c[14], reinterpret_cast<RegionSlot4(*)[5]>(faces.data()));
  }
};

HeldHandle& held() {
  static std::unique_ptr<HeldHandle> h;
  if (!h) h = std::make_unique<HeldHandle>();
  return *h;
}

void set_counters(benchmark::State& state) {
  state.counters["samples"] = double(overlay_arc(kDragged).V丅圆点.size());
  state.counters["arcs"] = 4;
}

void BM_HandleStepAndHandOver(benchmark::State& state) {
  HeldHandle& h = held();
  if (!h.ready) state.SkipWithError("the handle of arc 2 was not grabbed or does not follow the mouse");
  for (auto _ : state) {
    h.drag_step();
    h.hand_over();
    benchmark::ClobberMemory();
  }
  set_counters(state);
}

void BM_HandleStep(benchmark::State& state) {
  HeldHandle& h = held();
  if (!h.ready) state.SkipWithError("the handle of arc 2 was not grabbed or does not follow the mouse");
  for (auto _ : state) {
    h.drag_step();
    benchmark::ClobberMemory();
  }
  set_counters(state);
}

void BM_HandleHandOver(benchmark::State& state) {
  HeldHandle& h = held();
  if (!h.ready) state.SkipWithError("the handle of arc 2 was not grabbed or does not follow the mouse");
  for (auto _ : state) {
    h.hand_over();
    benchmark::ClobberMemory();
  }
  set_counters(state);
}

BENCHMARK(BM_HandleStepAndHandOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace
