#include "demo/edit_scene.h"

#include <cmath>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The alternating part of a row's offsets: odd inner vertices by odd, even
// ones by even; the row's ends stay.
double alternating(int i, int columns, double odd, double even) {
  return i > 0 && i < columns ? ((i % 2) != 0 ? odd : even) : 0.0;
}

// Up and down about the row: a zigzag over a bump, the middle vertex the
// highest, so the arc through the first, middle and last vertex bends
// clearly; the vertices also slide a little along the row, so that their
// spacing is uneven before the edit.
Co zigzag_offset(int i, int columns) {
  const double t = double(i) / columns;
  const double up = 0.6 * std::sin(kPi * t) + alternating(i, columns, 0.45, -0.45);
  const double along = 0.3 * std::sin(2.0 * kPi * t);
  return {float(along), float(up), 0.0f};
}

// One and a half waves across the row, a little jitter on top, the vertices
// crowded toward the left end: the curve smooths the jitter and the apply
// spaces them evenly.
Co wave_offset(int i, int columns) {
  const double t = double(i) / columns;
  const double up = 1.1 * std::sin(3.0 * kPi * t) + alternating(i, columns, 0.18, -0.12);
  const double along = -0.9 * std::sin(kPi * t) * (1.0 - t) * columns / 8.0;
  return {float(along), float(up), 0.0f};
}

// A grid of columns x 4 quads, rows 1.5 apart, the path along row 2 moved
// by offset(i, columns), seen at pixels_per_unit.
SceneDesc row_scene_desc(int columns, Co (*offset)(int, int), float pixels_per_unit) {
  SceneDesc d;
  d.columns = columns;
  d.rows = 4;
  d.path_row = 2;
  d.row_spacing = 1.5f;
  for (int i = 0; i <= d.columns; ++i) d.path_offsets.push_back(offset(i, d.columns));
  d.pixels_per_unit = pixels_per_unit;
  d.view_drop = 24.0f;
  return d;
}

}  // namespace

int SceneDesc::setting(const std::string& key) const {
  for (const auto& s : settings) {
    if (s.first == key) return s.second;
  }
  return -1;
}

SceneDesc arc_scene_desc() {
  SceneDesc d = row_scene_desc(10, zigzag_offset, 44.0f);
  d.settings = {{reinterpret_cast<const char*>(u8"ip每节曲段数"), 4}};
  return d;
}

SceneDesc curve_scene_desc() {
  SceneDesc d = row_scene_desc(16, wave_offset, 30.0f);
  d.settings = {{reinterpret_cast<const char*>(u8"ip每节曲段数"), 4}, {reinterpret_cast<const char*>(u8"ip乚隔数"), 3}};
  return d;
}

Co EditScene::world(int i) const {
  const Co c = mesh.co(i);
  return {c[0] + obmat[12], c[1] + obmat[13], c[2] + obmat[14]};
}

std::vector<Co> EditScene::world_positions() const {
  std::vector<Co> out;
  for (int i = 0; i < mesh.totvert; ++i) out.push_back(world(i));
  return out;
}

std::array<float, 2> EditScene::to_region(const Co& p) const {
  const auto& m = persmat;
  const float x = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
  const float y = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
  const float w = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
  const float hx = kRegionWidth * 0.5f, hy = kRegionHeight * 0.5f;
  return {hx + hx * x / w, hy + hy * y / w};
}

Co EditScene::from_region(float px, float py) const {
  const auto& m = persmat;
  const double hx = kRegionWidth * 0.5, hy = kRegionHeight * 0.5;
  return {float(((px - hx) / hx - m[12]) / m[0]), float(((py - hy) / hy - m[13]) / m[5]), 0.0f};
}

void build_edit_scene(EditScene& s, const SceneDesc& desc) {
  s.desc = desc;
  // Main and the scene with the add-on's settings.
  s.main = s.host.make_main();
  s.scene = s.host.add_scene(s.main, "Scene");
  th::Rec layer = s.host.add_view_layer(s.scene, "View Layer");
  th::Rec root = s.host.make_idprop_group("");
  th::Host::attach_properties(s.scene, root);
  th::Rec settings = s.host.add_idprop_group(root, "ppTarnixS");
  for (const auto& setting : desc.settings) s.host.add_idprop_int(settings, setting.first.c_str(), setting.second);

  // The window and the screen with the orthographic 3D view.
  const float sx = 2.0f * desc.pixels_per_unit / kRegionWidth;
  const float sy = 2.0f * desc.pixels_per_unit / kRegionHeight;
  // The grid sits a little below the middle: room for the keys above it
  // and the hint lines below it.
  const float ty = -desc.view_drop * 2.0f / kRegionHeight;
  s.persmat = th::ortho_persmat(sx, sy, 0.05f, 0.0f, ty, 0.0f);
  th::View3DFileDesc view;
  view.sizex = kRegionWidth;
  view.sizey = kRegionHeight;
  view.winrct = {0, kRegionWidth - 1, 0, kRegionHeight - 1};
  view.view = th::view3d_desc(s.persmat, 0, {}, 0);
  s.view = s.views.view3d_file(view);
  s.ctx = s.host.make_context({.window = s.view.window,
                               .screen = s.view.screen,
                               .area = s.view.area,
                               .region = s.view.region,
                               .main = s.main,
                               .scene = s.scene});

  // The grid with its bent, selected row; the object's world matrix moves
  // the grid's centre to the origin.
  s.shape = th::grid_desc(desc.columns, desc.rows);
  for (Co& v : s.shape.verts) v[1] *= desc.row_spacing;
  s.path = th::grid_row(desc.columns, desc.path_row, 0, desc.columns);
  for (int i = 0; i <= desc.columns; ++i) {
    Co& v = s.shape.verts[std::size_t(s.path[std::size_t(i)])];
    const Co& d = desc.path_offsets[std::size_t(i)];
    for (int c = 0; c < 3; ++c) v[std::size_t(c)] += d[std::size_t(c)];
  }
  s.mesh = th::make_mesh(s.host, "Grid", s.shape);
  s.ob = th::make_mesh_object(s.host, "Grid", s.mesh);
  const float move_x = -0.5f * float(desc.columns);
  const float move_y = -0.5f * float(desc.rows) * desc.row_spacing;
  s.obmat = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, move_x, move_y, 0, 1};
  th::set_obmat(s.ob, s.obmat);
  s.host.add_layer_base(layer, s.ob);
  th::select_chain(s.mesh, s.path);
}

}  // namespace demo
