// The curve tool as the script side drives it: the start and the apply on
// one bent path of 1,001 to 30,001 vertices (the middle row of a strip three
// vertices deep) and on the four sides of a 300 x 300 patch whose rows the
// fill moves; the start and the apply on their own; and one redraw of the
// curves' hand-over. A node on every 10th path point, 10 samples per Bezier
// section: about one sample per path point. Every start sees the same mesh:
// the positions are copied back outside the timed part.
#include <benchmark/benchmark.h>

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_set.h"
#include "BlenderLib/view/exports.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/画画/exports.h"
#include "KestoLib/画画/overlay_sets.h"
#include "bench/bench_scene.h"
#include "tests/host/mesh_builder.h"
#include "tools/～/exports.h"

namespace {

using bench::QuietConsole;
using bench::run_apply;
using bench::run_start;
using bench::run_start_apply;

constexpr int samples_per_section = 10;
constexpr int node_spacing = 10;

struct CurveScene : bench::ToolScene {
  explicit CurveScene(const th::MeshDesc& desc)
      : ToolScene(desc, {{U8("ip每节曲段数"), samples_per_section}, {U8("ip乚隔数"), node_spacing}}) {}
  // Both sizing exports, the curves' last, as the script side calls them.
  static void size_overlays() {
    int a[7];
    Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  }
  static constexpr const char* start_error = "the start did not build the curves";
  int start() const { return iΔΔ画曲线多条(context(), object(), 0, 0, 0, 0); }
  void apply() const { Δ应用曲线1块(nullptr, object(), 0, -1); }
  // The start built what it should: the paths, and on path 0 a node on
  // every node_spacing-th point.
  bool start_collects(int paths) const {
    if (start() != 1 || 网传G.i路径数 != paths) return false;
    const int points = static_cast<int>(网传G.blocks[0].path_points.size());
    const int nodes = overlay_curve(0).isize;
    return nodes >= (points - 1) / node_spacing && nodes <= (points - 1) / node_spacing + 2;
  }
  void set_counters(benchmark::State& state) const {
    ToolScene::set_counters(state);
    state.counters["nodes 0"] = overlay_curve(0).isize;
    state.counters["samples 0"] = static_cast<double>(overlay_curve(0).samples.size());
  }
};

CurveScene& path_scene(int n) { return bench::path_scene<CurveScene>(n); }
CurveScene& patch_scene() { return bench::patch_scene<CurveScene>(); }

void BM_CurveStartApplyPath(benchmark::State& state) { run_start_apply(state, path_scene(int(state.range(0))), 1); }
void BM_CurveStartPath(benchmark::State& state) { run_start(state, path_scene(int(state.range(0))), 1); }
void BM_CurveApplyPath(benchmark::State& state) { run_apply(state, path_scene(int(state.range(0))), 1); }
void BM_CurveStartApplyPatch300(benchmark::State& state) { run_start_apply(state, patch_scene(), 4); }
void BM_CurveStartPatch300(benchmark::State& state) { run_start(state, patch_scene(), 4); }
void BM_CurveApplyPatch300(benchmark::State& state) { run_apply(state, patch_scene(), 4); }

// 下上曲线画 after the patch's start: four curves of 300 samples with their
// handles, the face of each path, all in the reported sizes.
void BM_CurveRedraw(benchmark::State& state) {
  QuietConsole quiet;
  CurveScene& s = patch_scene();
  CurveScene::size_overlays();
  s.restore();
  if (!s.start_collects(4)) state.SkipWithError(CurveScene::start_error);
  const OverlayReportedSizes& sizes = overlay_reported_sizes;
  std::vector<RegionPoint2> handles[4];
  std::vector<RegionPoint2> polylines[4];
  for (int k = 0; k < 4; ++k) {
    handles[k].resize(std::size_t(sizes.curve_handles[k]));
    polylines[k].resize(4 * std::size_t(sizes.curve_polylines[k]));
  }
  std::vector<RegionPoint2> segments(2 * std::size_t(sizes.segments));
  std::vector<RegionSlot4> faces(5 * std::size_t(sizes.faces));
  int c[10] = {};
  float colours[10][4] = {};
  auto lines = [&](int k) { return reinterpret_cast<RegionPoint2(*)[4]>(polylines[k].data()); };
  for (auto _ : state) {
    下上曲线画(&c[0], handles[0].data(), colours[0], &c[1], handles[1].data(), colours[1], &c[2], handles[2].data(),
            colours[2], &c[3], handles[3].data(), colours[3], &c[4],
            reinterpret_cast<RegionPoint2(*)[2]>(segments.data()), colours[4], &c[5], lines(0), colours[5], &c[6],
            lines(1), colours[6], &c[7], lines(2), colours[7], &c[8], lines(3), colours[8], &c[9],
            reinterpret_cast<RegionSlot4(*)[5]>(faces.data()));
    benchmark::ClobberMemory();
  }
  state.counters["polylines"] = c[5] + c[6] + c[7] + c[8];
  state.counters["handles"] = c[0] + c[1] + c[2] + c[3];
}

BENCHMARK(BM_CurveStartApplyPath)->Arg(1001)->Arg(10001)->Arg(30001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveStartPath)->Arg(1001)->Arg(10001)->Arg(30001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveApplyPath)->Arg(1001)->Arg(10001)->Arg(30001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveStartApplyPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveStartPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveApplyPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
