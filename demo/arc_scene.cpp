#include "demo/arc_scene.h"

#include <cmath>

namespace demo {

namespace {

namespace L = th::layout;

constexpr double kPi = 3.14159265358979323846;

// The object's world matrix moves the grid's centre to the origin.
constexpr float kMoveX = -0.5f * kColumns;
constexpr float kMoveY = -0.5f * kRows * kRowSpacing;

// Pixels per world unit of the orthographic view.
constexpr float kPixelsPerUnit = 44.0f;
// Pixels by which the world origin sits below the region's centre.
constexpr float kViewDrop = 24.0f;

// Up and down about the row: a zigzag over a bump, the middle vertex the
// highest, so the arc through the first, middle and last vertex bends
// clearly; the vertices also slide a little along the row, so that their
// spacing is uneven before the edit.
Co wavy_offset(int i) {
  const double t = double(i) / kColumns;
  const bool inner = i > 0 && i < kColumns;
  const double zigzag = inner ? ((i % 2) != 0 ? 0.45 : -0.45) : 0.0;
  const double up = 0.6 * std::sin(kPi * t) + zigzag;
  const double along = 0.3 * std::sin(2.0 * kPi * t);
  return {float(along), float(up), 0.0f};
}

}  // namespace

Co ArcScene::world(int i) const {
  const Co c = mesh.co(i);
  return {c[0] + obmat[12], c[1] + obmat[13], c[2] + obmat[14]};
}

std::vector<Co> ArcScene::world_positions() const {
  std::vector<Co> out;
  for (int i = 0; i < mesh.totvert; ++i) out.push_back(world(i));
  return out;
}

std::array<float, 2> ArcScene::to_region(const Co& p) const {
  const auto& m = persmat;
  const float x = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
  const float y = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
  const float w = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
  const float hx = kRegionWidth * 0.5f, hy = kRegionHeight * 0.5f;
  return {hx + hx * x / w, hy + hy * y / w};
}

void build_arc_scene(ArcScene& s) {
  // Main and the scene with the add-on's settings.
  s.main = s.host.make_main();
  s.scene = s.host.add_scene(s.main, "Scene");
  th::Rec layer = s.host.add_view_layer(s.scene, "View Layer");
  th::Rec root = s.host.make_idprop_group("");
  th::Host::attach_properties(s.scene, root);
  th::Rec settings = s.host.add_idprop_group(root, "ppTarnixS");
  s.host.add_idprop_int(settings, reinterpret_cast<const char*>(u8"ip每节曲段数"), kSegmentsPerVertex);

  // The window and the screen with the orthographic 3D view.
  const float sx = 2.0f * kPixelsPerUnit / kRegionWidth;
  const float sy = 2.0f * kPixelsPerUnit / kRegionHeight;
  // The grid sits a little below the middle: room for the keys above it
  // and the hint line below it.
  const float ty = -kViewDrop * 2.0f / kRegionHeight;
  s.persmat = th::ortho_persmat(sx, sy, 0.05f, 0.0f, ty, 0.0f);
  th::View3DFileDesc desc;
  desc.sizex = kRegionWidth;
  desc.sizey = kRegionHeight;
  desc.winrct = {0, kRegionWidth - 1, 0, kRegionHeight - 1};
  desc.view = th::view3d_desc(s.persmat, 0, {}, 0);
  s.view = s.views.view3d_file(desc);
  s.ctx = s.host.make_context({.window = s.view.window,
                               .screen = s.view.screen,
                               .area = s.view.area,
                               .region = s.view.region,
                               .main = s.main,
                               .scene = s.scene});

  // The grid with its wavy, selected row.
  s.shape = th::grid_desc(kColumns, kRows);
  for (Co& v : s.shape.verts) v[1] *= kRowSpacing;
  s.path = th::grid_row(kColumns, kPathRow, 0, kColumns);
  for (int i = 0; i <= kColumns; ++i) {
    Co& v = s.shape.verts[std::size_t(s.path[std::size_t(i)])];
    const Co d = wavy_offset(i);
    for (int c = 0; c < 3; ++c) v[std::size_t(c)] += d[std::size_t(c)];
  }
  s.mesh = th::make_mesh(s.host, "Grid", s.shape);
  s.ob = th::make_mesh_object(s.host, "Grid", s.mesh);
  s.obmat = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, kMoveX, kMoveY, 0, 1};
  th::set_obmat(s.ob, s.obmat);
  s.host.add_layer_base(layer, s.ob);
  th::select_chain(s.mesh, s.path);
}

}  // namespace demo
