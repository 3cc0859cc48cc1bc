// The Blender 2.80 file the demonstration edits, laid out in memory by the
// test host: a context with a window and a screen whose 3D view is an
// orthographic RegionView3D of a known region size, a Main with a scene
// that holds the add-on's settings group, and a mesh object: a grid whose
// middle row is selected and displaced up and down into a wavy path.
#pragma once

#include <array>
#include <vector>

#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"
#include "tests/host/view_builder.h"

namespace demo {

using Co = th::Co;

// The grid: kColumns by kRows quads, 1 unit wide and kRowSpacing high, the
// path along row kPathRow.
inline constexpr int kColumns = 10;
inline constexpr int kRows = 4;
inline constexpr int kPathRow = 2;
inline constexpr float kRowSpacing = 1.5f;
// Samples of the arc per path vertex: the scene setting "ip每节曲段数".
inline constexpr int kSegmentsPerVertex = 4;
// The 3D view's window region, in pixels.
inline constexpr short kRegionWidth = 560;
inline constexpr short kRegionHeight = 420;

struct ArcScene {
  th::Host host;
  th::ViewBuilder views{host};
  th::View3DFile view;
  th::Rec main, scene, ctx;
  th::MeshDesc shape;
  th::MeshRecs mesh;
  th::Rec ob;
  std::array<float, 16> obmat{};  // row by row, row 3 the translation
  std::vector<float> persmat;     // row by row
  std::vector<int> path;          // vertex indices along the selected row

  ArcScene() = default;
  ArcScene(const ArcScene&) = delete;
  ArcScene& operator=(const ArcScene&) = delete;

  void* context() const { return ctx.addr(); }
  void* object() const { return ob.addr(); }

  // World position of vertex i as it stands now in MVert.co.
  Co world(int i) const;
  // All vertices in world space.
  std::vector<Co> world_positions() const;
  // Region pixels of a world point, as Blender projects it through persmat.
  std::array<float, 2> to_region(const Co& p) const;
};

// Lays out the whole file in scene.
void build_arc_scene(ArcScene& scene);

}  // namespace demo
