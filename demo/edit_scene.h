// The Blender 2.80 files the demonstration edits, laid out in memory by the
// test host: a context with a window and a screen whose 3D view is an
// orthographic RegionView3D of a known region size, a Main with a scene
// that holds the add-on's settings group, and a mesh object: a grid one of
// whose rows is selected and bent into a path.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"
#include "tests/host/view_builder.h"

namespace demo {

using Co = th::Co;

// The 3D view's window region, in pixels.
inline constexpr short kRegionWidth = 560;
inline constexpr short kRegionHeight = 420;

struct SceneDesc {
  // The grid: columns by rows quads, 1 unit wide and row_spacing high, the
  // path along row path_row, each of its vertices moved by its offset.
  int columns = 0;
  int rows = 0;
  int path_row = 0;
  float row_spacing = 1.0f;
  std::vector<Co> path_offsets;  // columns + 1
  // Integers of the scene's "ppTarnixS" group: UTF-8 key, value.
  std::vector<std::pair<std::string, int>> settings;
  // Pixels per world unit of the orthographic view, and the pixels by which
  // the world origin sits below the region's centre.
  float pixels_per_unit = 44.0f;
  float view_drop = 24.0f;

  int setting(const std::string& key) const;
};

// The arc edit's file: a 10 x 4 grid whose middle row zigzags over a bump,
// with 4 arc samples per path vertex.
SceneDesc arc_scene_desc();
// The curve edit's file: a 16 x 4 grid whose middle row is a wave with
// unevenly spaced vertices, a node on every 3rd path vertex and 4 samples
// per curve section.
SceneDesc curve_scene_desc();

struct EditScene {
  th::Host host;
  th::ViewBuilder views{host};
  th::View3DFile view;
  th::Rec main, scene, ctx;
  SceneDesc desc;
  th::MeshDesc shape;
  th::MeshRecs mesh;
  th::Rec ob;
  std::array<float, 16> obmat{};  // row by row, row 3 the translation
  std::vector<float> persmat;     // row by row
  std::vector<int> path;          // vertex indices along the selected row

  EditScene() = default;
  EditScene(const EditScene&) = delete;
  EditScene& operator=(const EditScene&) = delete;

  void* context() const { return ctx.addr(); }
  void* object() const { return ob.addr(); }

  // World position of vertex i as it stands now in MVert.co.
  Co world(int i) const;
  // All vertices in world space.
  std::vector<Co> world_positions() const;
  // Region pixels of a world point, as Blender projects it through persmat.
  std::array<float, 2> to_region(const Co& p) const;
  // The world point at z = 0 that projects to region pixel (px, py) (the
  // view looks straight down).
  Co from_region(float px, float py) const;
};

// Lays out the whole file described by desc in scene.
void build_edit_scene(EditScene& scene, const SceneDesc& desc);

}  // namespace demo
