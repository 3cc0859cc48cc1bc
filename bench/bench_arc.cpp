// The arc tool as the script side drives it: the start and the apply on one
// bent path of 1,001 to 30,001 vertices (the middle row of a strip three
// vertices deep), and on the four sides of a 300 x 300 patch whose rows the
// fill moves (about 90k vertices); the apply and the fill on their own; and
// one redraw's projection exports with every draw set the arc edit uses
// full; one drag step's resampling of a long arc. Every start sees the same
// mesh: the positions are copied back outside the timed part.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_set.h"
#include "BlenderLib/view/exports.h"
#include "KestoLib/math/arc.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/画画/exports.h"
#include "KestoLib/画画/overlay_sets.h"
#include "bench/bench_scene.h"
#include "tests/host/mesh_builder.h"
#include "tools/fill/fill_rows.h"
#include "tools/圆弧/exports.h"
#include "tools/圆弧/tool_overlays.h"

namespace {

using bench::QuietConsole;
using bench::run_apply;
using bench::run_start;
using bench::run_start_apply;

// The host file with the arc settings (5 samples per path point).
struct ArcScene : bench::ToolScene {
  explicit ArcScene(const th::MeshDesc& desc) : ToolScene(desc, {{U8("ip每节曲段数"), 5}}) {}
  static void size_overlays() {
    int a[7];
    Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    int h = 0, s = 0, r = 0;
    Δ定义画圆数(&h, &s, &r);
  }
  static constexpr const char* start_error = "the start did not collect the paths";
  int start() const { return iΔΔ画弧多条(context(), object(), 0, 0, 0, 0); }
  void apply() const { Δ应用圆弧1块(nullptr, object(), 0, -1); }
  bool start_collects(int paths) const { return start() == 1 && 网传G.i路径数 == paths; }
};

ArcScene& path_scene(int n) { return bench::path_scene<ArcScene>(n); }
ArcScene& patch_scene() { return bench::patch_scene<ArcScene>(); }

void BM_ArcStartApplyPath(benchmark::State& state) { run_start_apply(state, path_scene(int(state.range(0))), 1); }
void BM_ArcStartApplyPatch300(benchmark::State& state) { run_start_apply(state, patch_scene(), 4); }

// The parts: the start alone, the apply alone (again on the applied mesh:
// the same work), the fill alone.
void BM_ArcStartPath(benchmark::State& state) { run_start(state, path_scene(int(state.range(0))), 1); }
void BM_ArcApplyPath(benchmark::State& state) { run_apply(state, path_scene(int(state.range(0))), 1); }
void BM_ArcStartPatch300(benchmark::State& state) { run_start(state, patch_scene(), 4); }
void BM_ArcApplyPatch300(benchmark::State& state) { run_apply(state, patch_scene(), 4); }

void BM_ArcFillPatch300(benchmark::State& state) {
  QuietConsole quiet;
  ArcScene& s = patch_scene();
  ArcScene::size_overlays();
  s.restore();
  if (s.start() != 1) state.SkipWithError("the start did not collect the paths");
  s.apply();
  // The row beside the bent side follows it out of the plane.
  if (s.mesh.co(th::grid_vertex(302, 300, 151))[2] < 0.1f) state.SkipWithError("the fill did not move the rows");
  const int stations = static_cast<int>(网传G.blocks[1].path_points.size());
  const bool flag = false;
  const int block = -1;
  for (auto _ : state) {
    apply_block_to_mesh(s.object(), &stations, &flag, &block);
    benchmark::ClobberMemory();
  }
  state.counters["rows verts"] = double(stations - 2) * double(stations - 2);
  s.set_counters(state);
}

// One arc drag step: the arc of the 1,001-vertex path (5,004 segments, two
// radians) resampled from its three points, as the handle tool does at each
// mouse move.
void BM_ArcResample5000(benchmark::State& state) {
  QuietConsole quiet;
  ArcScene& s = path_scene(1001);
  ArcScene::size_overlays();
  s.restore();
  if (!s.start_collects(1)) state.SkipWithError(ArcScene::start_error);
  卍画圆& arc = overlay_arc(0);
  const int keep = -1;
  for (auto _ : state) {
    arc_sample_points(arc, &keep, nullptr);
    benchmark::ClobberMemory();
  }
  state.counters["samples"] = static_cast<double>(arc.V丅圆点.size());
}

// ---- One redraw -------------------------------------------------------------------------------

// Four arcs of 41 vertices (204 segments, past the 200 of the arrays), then
// every shared set the hand-over reads filled to its reported size and 100
// hint lines.
struct RedrawScene {
  ArcScene& s;
  std::vector<RegionPoint2> handles[4], points;
  std::vector<std::array<RegionPoint2, 2>> arc_segments[4], segments;
  std::vector<std::array<RegionPoint2, 4>> polylines;
  std::vector<std::array<RegionSlot4, 4>> tris;
  std::vector<std::array<RegionSlot4, 5>> quads, faces;
  std::vector<TriangleOut> triangles;
  std::vector<LabelOut> labels;
  std::vector<TextSlot> texts;
  int counts[16] = {};
  float colours[16][4] = {};

  static ArcScene& scene() {
    static std::unique_ptr<ArcScene> s;
    if (!s) {
      s = std::make_unique<ArcScene>(th::grid_desc(42, 42, 0.1f));
      th::select_chain(s->mesh, th::grid_patch_boundary(42, 1, 1, 40), true);
      s->keep_original(160);
    }
    return *s;
  }

  RedrawScene() : s(scene()) {
    QuietConsole quiet;
    ArcScene::size_overlays();
    s.restore();
    if (s.start() != 1) return;
    auto p = [](int i) { return 卍Vector{0.5f + 0.01f * float(i), 0.25f + 0.02f * float(i), 0.1f, 0.0f}; };
    画点G.used = 画点G.capacity;
    for (int i = 0; i < 画点G.capacity; ++i) 画点G.points[std::size_t(i)] = p(i);
    画点G.rows_used = 画点G.row_capacity;
    for (int i = 0; i < 画点G.row_capacity; ++i) 画点G.rows[std::size_t(i)] = {p(i), 卍Vector{1, 1, 0, 1}};
    画线G.segments_used = 画线G.segment_capacity;
    for (draw_row& r : 画线G.segments) r = {p(1), p(2)};
    画线G.polylines_used = 画线G.polyline_capacity;
    for (draw_row& r : 画线G.V段序V4乛画) r = {p(1), p(2), p(3), p(4)};
    for (ShapeDrawSet* set : {&画厶G, &画囗G, &画厶囗G}) {
      set->used = set->capacity;
      for (draw_row& r : set->entries) {
        for (std::size_t c = 0; c < r.size(); ++c) r[c] = p(int(c) + 1);
      }
    }
    for (int i = 0; i < hint_texts.capacity; ++i) {
      tool_write_hint("press Right mouse button to end the curve modification.", i,
                      卍Vector{20.0f + float(i), 20.0f, 0.0f, 0.0f}, 卍Vector{1, 1, 0, 1});
    }
    for (int k = 0; k < 4; ++k) {
      handles[k].resize(1);
      arc_segments[k].resize(200);
    }
    points.resize(300);
    segments.resize(10);
    polylines.resize(1000);
    tris.resize(10);
    quads.resize(10);
    faces.resize(10);
    triangles.resize(5);
    labels.resize(100);
    texts.resize(100);
  }
  bool ready() const { return 网传G.i路径数 == 4; }
};

RedrawScene& redraw_scene() {
  static RedrawScene r;
  return r;
}

// 下上圆画: the four arc records' handles and segments.
void BM_ArcRedrawArcs(benchmark::State& state) {
  RedrawScene& r = redraw_scene();
  if (!r.ready()) state.SkipWithError("the start did not collect four paths");
  int* c = r.counts;
  auto& h = r.handles;
  auto& g = r.arc_segments;
  for (auto _ : state) {
    下上圆画(&c[0], h[0].data(), r.colours[0], &c[1], reinterpret_cast<RegionPoint2(*)[2]>(g[0].data()), r.colours[1],
          &c[2], h[1].data(), r.colours[2], &c[3], reinterpret_cast<RegionPoint2(*)[2]>(g[1].data()), r.colours[3],
          &c[4], h[2].data(), r.colours[4], &c[5], reinterpret_cast<RegionPoint2(*)[2]>(g[2].data()), r.colours[5],
          &c[6], h[3].data(), r.colours[6], &c[7], reinterpret_cast<RegionPoint2(*)[2]>(g[3].data()), r.colours[7]);
    benchmark::ClobberMemory();
  }
  state.counters["entries"] = 4.0 * (1 + 200);
}

// 下上画bl: the shared points, segments, polylines, triangles, boxes, faces.
void BM_ArcRedrawShared(benchmark::State& state) {
  RedrawScene& r = redraw_scene();
  if (!r.ready()) state.SkipWithError("the start did not collect four paths");
  int* c = r.counts;
  for (auto _ : state) {
    下上画bl(&c[0], r.points.data(), r.colours[0], &c[1], reinterpret_cast<RegionPoint2(*)[2]>(r.segments.data()),
            r.colours[1], &c[2], reinterpret_cast<RegionPoint2(*)[4]>(r.polylines.data()), r.colours[2], &c[3],
            reinterpret_cast<RegionSlot4(*)[4]>(r.tris.data()), &c[4], reinterpret_cast<RegionSlot4(*)[5]>(r.quads.data()),
            &c[5], reinterpret_cast<RegionSlot4(*)[5]>(r.faces.data()));
    benchmark::ClobberMemory();
  }
  state.counters["entries"] = 300 + 10 + 1000 + 30;
}

// 下上点厶画: the coloured handle rows as screen triangles.
void BM_ArcRedrawHandleRows(benchmark::State& state) {
  RedrawScene& r = redraw_scene();
  if (!r.ready()) state.SkipWithError("the start did not collect four paths");
  for (auto _ : state) {
    下上点厶画(&r.counts[0], r.triangles.data());
    benchmark::ClobberMemory();
  }
}

// 下上字画: the hint lines, anchors already in pixels.
void BM_ArcRedrawHints(benchmark::State& state) {
  RedrawScene& r = redraw_scene();
  if (!r.ready()) state.SkipWithError("the start did not collect four paths");
  for (auto _ : state) {
    下上字画(&r.counts[0], r.labels.data(), r.texts.data(), 1);
    benchmark::ClobberMemory();
  }
  state.counters["labels"] = 100;
}

BENCHMARK(BM_ArcStartApplyPath)->Arg(1001)->Arg(10001)->Arg(30001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcStartPath)->Arg(1001)->Arg(10001)->Arg(30001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcApplyPath)->Arg(1001)->Arg(10001)->Arg(30001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcStartApplyPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcStartPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcApplyPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcFillPatch300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcResample5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcRedrawArcs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcRedrawShared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcRedrawHandleRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcRedrawHints)->Unit(benchmark::kMicrosecond);

}  // namespace
