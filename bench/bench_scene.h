// The host files the path-tool benchmarks edit: a scene with the tool
// settings, a 3D view and one mesh object whose positions can be put back;
// the two meshes the tools are timed on (a long bent strip and a 300 x 300
// patch on a grid); and the timed runs of a tool's start and apply on them.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_console.h"
#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"
#include "tests/host/view_builder.h"

namespace bench {

// The starts' console lines (straight sides, curves longer than the draw
// arrays) are collected, not written, while a benchmark runs.
struct QuietConsole {
  QuietConsole() { plat_console_capture_begin(); }
  ~QuietConsole() { plat_console_capture_end(nullptr, nullptr); }
};

// One integer of the scene's "ppTarnixS" group: UTF-8 key and value.
using Setting = std::pair<const char*, int>;

struct ToolScene {
  th::Host host;
  th::ViewBuilder views{host};
  th::View3DFile view;
  th::Rec main, scene, ctx;
  th::MeshRecs mesh;
  th::Rec ob;
  std::vector<std::byte> original;  // the MVert array as built
  int path_vertices = 0;

  ToolScene(const th::MeshDesc& desc, const std::vector<Setting>& settings) {
    main = host.make_main();
    scene = host.add_scene(main, "Scene");
    host.add_view_layer(scene, "View Layer");
    th::Rec root = host.make_idprop_group("");
    th::Host::attach_properties(scene, root);
    th::Rec group = host.add_idprop_group(root, "ppTarnixS");
    for (const Setting& s : settings) host.add_idprop_int(group, s.first, s.second);
    th::View3DFileDesc vd;
    vd.view = th::view3d_desc(th::ortho_persmat(0.01f, 0.01f, 0.01f, 0, 0, 0), 0);
    view = views.view3d_file(vd);
    ctx = host.make_context({.window = view.window, .screen = view.screen, .main = main, .scene = scene});
    mesh = th::make_mesh(host, "Bench", desc);
    ob = th::make_mesh_object(host, "Bench", mesh);
    // Rotated a little and moved, so that the apply works through a real
    // inverse.
    th::set_obmat(ob, {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 2, -3, 0.5f, 1});
  }
  ToolScene(const ToolScene&) = delete;
  ToolScene& operator=(const ToolScene&) = delete;

  Object* object() const { return ob.as<Object>(); }
  bContext* context() const { return ctx.as<bContext>(); }
  void restore() const { std::memcpy(mesh.mvert.p, original.data(), original.size()); }
  // Takes the built positions as the ones restore puts back.
  void keep_original(int vertices_on_paths) {
    original = mesh.mvert.snapshot();
    path_vertices = vertices_on_paths;
  }
  bool moved() const { return std::memcmp(mesh.mvert.p, original.data(), original.size()) != 0; }
  void set_counters(benchmark::State& state) const {
    state.counters["path verts"] = path_vertices;
    state.counters["mesh verts"] = mesh.totvert;
  }
};

// A strip of three rows of n vertices laid along an arc of radius 1000 (the
// rows 1 apart), the middle row lifted unevenly off the arc. Select
// strip_path(n) on it.
inline th::MeshDesc strip_desc(int n) {
  th::MeshDesc d = th::grid_desc(n - 1, 2);
  for (int j = 0; j <= 2; ++j) {
    for (int i = 0; i < n; ++i) {
      const double a = -1.0 + 2.0 * i / (n - 1);
      const double r = 1000.0 + j;
      th::Co& p = d.verts[std::size_t(th::grid_vertex(n - 1, i, j))];
      p = {float(r * std::cos(a)), float(r * std::sin(a)), j == 1 ? float(0.05 * std::sin(0.37 * i)) : 0.0f};
    }
  }
  return d;
}
inline std::vector<int> strip_path(int n) { return th::grid_row(n - 1, 1, 0, n - 1); }

// A 302 x 302 quad grid, the side x = 301 of the 300 x 300 patch from (1, 1)
// bent out of the plane. Select patch_boundary() on it, closed.
inline constexpr int patch_grid = 302;
inline constexpr int patch_side = 300;
inline th::MeshDesc patch_desc() {
  th::MeshDesc d = th::grid_desc(patch_grid, patch_grid, 0.01f);
  for (int j = 1; j <= patch_side + 1; ++j) {
    d.verts[std::size_t(th::grid_vertex(patch_grid, patch_side + 1, j))][2] =
        0.8f * float(std::sin(3.14159265 * (j - 1) / patch_side));
  }
  return d;
}
inline std::vector<int> patch_boundary() { return th::grid_patch_boundary(patch_grid, 1, 1, patch_side); }

// ---- Timed runs -------------------------------------------------------------------------------
// Scene is a ToolScene of one tool with
//   static void size_overlays();        the sizing exports the script side calls first
//   static const char* const start_error;
//   int start() const; void apply() const;
//   bool start_collects(int paths) const;   starts; true when it built what it should
//   void set_counters(benchmark::State&) const;

// The bent strip of n vertices, its middle row selected (one per n).
template <class Scene>
Scene& path_scene(int n) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& s = scenes[n];
  if (!s) {
    s = std::make_unique<Scene>(strip_desc(n));
    th::select_chain(s->mesh, strip_path(n));
    s->keep_original(n);
  }
  return *s;
}

// The 300 x 300 patch, its boundary selected.
template <class Scene>
Scene& patch_scene() {
  static std::unique_ptr<Scene> s;
  if (!s) {
    s = std::make_unique<Scene>(patch_desc());
    th::select_chain(s->mesh, patch_boundary(), true);
    s->keep_original(4 * patch_side);
  }
  return *s;
}

// The positions put back outside the timed part, then the start; false,
// with the benchmark marked, when it did not build what it should.
template <class Scene>
bool start_from_original(benchmark::State& state, Scene& s, int paths) {
  state.PauseTiming();
  s.restore();
  state.ResumeTiming();
  if (s.start_collects(paths)) return true;
  state.SkipWithError(Scene::start_error);
  return false;
}

// Start and apply, from the same mesh every time.
template <class Scene>
void run_start_apply(benchmark::State& state, Scene& s, int paths) {
  QuietConsole quiet;
  Scene::size_overlays();
  for (auto _ : state) {
    if (!start_from_original(state, s, paths)) break;
    s.apply();
    benchmark::ClobberMemory();
  }
  if (!s.moved()) state.SkipWithError("the apply moved no vertex");
  s.set_counters(state);
}

// The start alone, from the same mesh every time.
template <class Scene>
void run_start(benchmark::State& state, Scene& s, int paths) {
  QuietConsole quiet;
  Scene::size_overlays();
  for (auto _ : state) {
    if (!start_from_original(state, s, paths)) break;
  }
  s.set_counters(state);
}

// The apply alone, again and again on the applied mesh: the same work.
template <class Scene>
void run_apply(benchmark::State& state, Scene& s, int paths) {
  QuietConsole quiet;
  Scene::size_overlays();
  s.restore();
  if (!s.start_collects(paths)) state.SkipWithError(Scene::start_error);
  for (auto _ : state) {
    s.apply();
    benchmark::ClobberMemory();
  }
  s.set_counters(state);
}

}  // namespace bench
