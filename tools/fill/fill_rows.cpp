// Reads Object.type, .data, .shapenr, Mesh.key, .mvert, .totvert,
// Key.block, KeyBlock.next, .totelem, .data and positions through
// PathPoint.coords; writes KeyBlock.data (within totelem) or MVert.co of
// row vertices only.
#include "tools/fill/fill_rows.h"

#include <algorithm>
#include <cstddef>

#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/path_rows.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/math/tolerances.h"
#include "KestoLib/module_init.h"
#include "platform/plat_console.h"

std::vector<卍Vector> fill_profile_points TARNIX_INIT_TOOLS;
std::vector<卍Vector> fill_far_side_points TARNIX_INIT_TOOLS;
std::vector<卍Vector> fill_side_steps TARNIX_INIT_TOOLS;

void path_point_copy_co(const PathPoint& p, 卍Vector& r_co) { r_co = path_point_position(p); }

void f3_store_at(float* data, int index, const 卍Vector& v) {
  float* f = data + index;
  f[0] = v.x;
  f[1] = v.y;
  f[2] = v.z;
}

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }
int size_of(const auto& list) { return static_cast<int>(list.size()); }

/** \name Vector arithmetic of the fill
 * x, y, z in float, w = 0; the order of the operations is part of the
 * result, so every step is written out as the fill defines it.
 * \{ */

卍Vector add(const 卍Vector& a, const 卍Vector& b) { return 卍Vector{a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
卍Vector sub(const 卍Vector& a, const 卍Vector& b) { return 卍Vector{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
卍Vector times(const 卍Vector& a, float s) { return 卍Vector{a.x * s, a.y * s, a.z * s, 0.0f}; }
float dot(const 卍Vector& a, const 卍Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v / d per component; a divisor of 0 gives no step, so a path of one
// point moves nothing instead of giving infinities.
卍Vector div_int(const 卍Vector& v, int d) {
  if (d == 0) return zero_vec;
  const float f = static_cast<float>(d);
  return 卍Vector{v.x / f, v.y / f, v.z / f, 0.0f};
}

// The part of d along the direction n: n ((d . n) / (n . n)). For a unit n
// this is n (d . n). n need not be unit (an object-space normal of a scaled
// frame is not); one too short to give a direction gives no part.
卍Vector part_along(const 卍Vector& d, const 卍Vector& n) {
  const float nn = dot(n, n);
  if (nn < geo_zero_length_squared) return zero_vec;
  return times(n, dot(d, n) / nn);
}

/** \} */

/** \name Paths and destination
 * \{ */

const std::vector<PathPoint>& points_of(int k) { return 网传G.blocks[k].path_points; }
const std::vector<std::vector<int>>& rows_of(int k) { return 网传G.blocks[k].path_rows; }

卍Vector point_co(int k, int i) {
  卍Vector co;
  path_point_copy_co(points_of(k)[at(i)], co);
  return co;
}
卍Vector last_co(int k) { return point_co(k, size_of(points_of(k)) - 1); }

卍Vector plane_normal_of(int k) {
  const float* n = 网传G.blocks[k].plane_normal;
  return 卍Vector{n[0], n[1], n[2], 0.0f};
}

// list := the positions of path k; the storage is resized only when its
// length differs.
void copy_positions(int k, std::vector<卍Vector>& list) {
  const int n = size_of(points_of(k));
  if (size_of(list) != n) resize_reserve(n, list);
  for (int i = 0; i < n; ++i) path_point_copy_co(points_of(k)[at(i)], list[at(i)]);
}

// The row positions this fill wrote, kept with their storage between calls.
constinit PositionUndo fill_undo;

void store_row_position(float* at, const 卍Vector& p) {
  fill_undo.keep(at);
  f3_store_at(at, 0, p);
  fill_undo.check(at);
}

// Where the rows go, decided once per call: the active shape key's data
// when the mesh has that block, else MVert.co.
struct FillTarget {
  MeshPositionSource source;

  // Vertex v of row r of block k := p, when the block holds that row
  // position, the walk reached it and v has a position to write: within
  // the mesh and, with a key, within its totelem.
  void write(int k, int r, int i, const 卍Vector& p) const {
    const std::vector<std::vector<int>>& rows = rows_of(k);
    if (r < 1 || r >= size_of(rows)) return;
    const std::vector<int>& row = rows[at(r)];
    if (i < 0 || i >= size_of(row)) return;
    const int v = row[at(i)];
    if (v == path_row_unreached || v < 0 || v >= source.count) return;
    if (source.key_block != nullptr) {
      store_row_position(static_cast<float*>(source.key_block->data) + 3 * v, p);
    } else {
      store_row_position(source.mesh->mvert[v].co, p);
    }
  }
  bool holds_row(int k, int r) const { return r < size_of(rows_of(k)); }
};

/** \} */

/** \name Two paths
 * \{ */

// Row r beside path 1: path 1 moved by the last r segments of path 0. The
// entry on path 0 (index 0) stays.
void sweep_path1_along_path0(const FillTarget& target, int c) {
  const int n0 = size_of(points_of(0));
  copy_positions(1, fill_profile_points);
  const int stations = std::min(c, size_of(fill_profile_points));
  for (int r = 1; r <= n0 - 1 && target.holds_row(1, r); ++r) {
    const int j = n0 - r;
    const 卍Vector segment = sub(point_co(0, j - 1), point_co(0, j));
    for (int i = 1; i < stations; ++i) {
      fill_profile_points[at(i)] = add(fill_profile_points[at(i)], segment);
      target.write(1, r, i, fill_profile_points[at(i)]);
    }
  }
}

// Rows beside path 0: path 0 stacked along N0, the last row (r = c - 1) at
// the part along N0 of the offset from P0[last] to P1[last].
void extrude_path0(const FillTarget& target, int c) {
  copy_positions(0, fill_profile_points);
  const int m1 = size_of(points_of(1)) - 1;
  const 卍Vector h = part_along(sub(last_co(1), last_co(0)), plane_normal_of(0));
  const 卍Vector s = div_int(h, m1);
  for (int r = 1; r <= c - 1 && target.holds_row(0, r); ++r) {
    for (卍Vector& p : fill_profile_points) p = add(p, s);
    for (int i = 0; i < size_of(fill_profile_points); ++i) target.write(0, r, i, fill_profile_points[at(i)]);
  }
}

// Rows beside path 1: path 1 stacked along N1, the last row (r = m0) at
// the part along N1 of the offset from P1[0] to P0[0].
void extrude_path1(const FillTarget& target, int c) {
  copy_positions(1, fill_profile_points);
  const int m0 = size_of(points_of(0)) - 1;
  const 卍Vector h = part_along(sub(point_co(0, 0), point_co(1, 0)), plane_normal_of(1));
  const 卍Vector s = div_int(h, m0);
  const int stations = std::min(c, size_of(fill_profile_points));
  for (int r = 1; r <= m0 && target.holds_row(1, r); ++r) {
    for (卍Vector& p : fill_profile_points) p = add(p, s);
    for (int i = 0; i < stations; ++i) target.write(1, r, i, fill_profile_points[at(i)]);
  }
}

void fill_two_paths(const FillTarget& target, int c, int block) {
  const int n0 = size_of(points_of(0));
  const int n1 = size_of(points_of(1));
  // Each extrusion hands a path of one edge over to the other path's; path
  // 1 of two points always goes back to path 0, so the choice ends there.
  const bool path1 = n1 != 2 && (block == 1 || (block == 0 && n0 == 2));
  if (block == -1) {
    sweep_path1_along_path0(target, c);
  } else if (block == 0 || block == 1) {
    if (path1) {
      extrude_path1(target, c);
    } else {
      extrude_path0(target, c);
    }
  }
}

/** \} */

/** \name Three and four paths
 * \{ */

// T[i][j]: how the straight-line grid between paths 0 and 2 moves at
// station i from column j + 1 to column j. Column j divides the line from
// P0[j] to the opposite point P2[|P0| - 1 - j] into m1 equal steps; column
// 0 ends at P2[last].
void build_step_table(int c, std::vector<std::vector<卍Vector>>& table, std::vector<卍Vector>& line) {
  const int n0 = size_of(points_of(0));
  const int m1 = size_of(points_of(1)) - 1;
  resize_reserve_table(c, n0 - 1, table);
  resize_reserve(c, line);
  const 卍Vector p00 = point_co(0, 0);
  const 卍Vector s = div_int(sub(last_co(2), p00), m1);
  for (int i = 0; i < c; ++i) line[at(i)] = add(p00, times(s, static_cast<float>(i)));
  for (int j = 1; j <= n0 - 1; ++j) {
    const 卍Vector a = point_co(0, j);
    const 卍Vector b = point_co(2, n0 - 1 - j);
    const 卍Vector sj = div_int(sub(b, a), m1);
    for (int i = 0; i < c; ++i) {
      const 卍Vector q = add(a, times(sj, static_cast<float>(i)));
      table[at(i)][at(j - 1)] = sub(line[at(i)], q);
      line[at(i)] = q;
    }
  }
}

// fill_side_steps[i]: 1 / m0 of the difference between path 3's and path
// 1's distance from the straight line on their side, at station i. Also
// loads path 1 into fill_profile_points and path 3 into
// fill_far_side_points.
void build_side_steps(int c) {
  copy_positions(1, fill_profile_points);
  copy_positions(3, fill_far_side_points);
  resize_reserve(c, fill_side_steps);
  const int m0 = size_of(points_of(0)) - 1;
  const int m1 = size_of(points_of(1)) - 1;
  const 卍Vector p00 = point_co(0, 0);
  const 卍Vector s0 = div_int(sub(last_co(2), p00), m1);
  const 卍Vector s1 = div_int(sub(point_co(2, 0), last_co(0)), m1);
  const 卍Vector p3_last = fill_far_side_points.back();
  const 卍Vector p1_first = fill_profile_points.front();
  // Path 3 holds at least |P1| points (checked by the caller), so k stays
  // within it for every station of path 1.
  const int stations = std::min(c, size_of(fill_profile_points));
  for (int i = 0; i < c; ++i) {
    if (i >= stations) {
      fill_side_steps[at(i)] = zero_vec;
      continue;
    }
    const float fi = static_cast<float>(i);
    const int k = m1 - i;
    const 卍Vector d = sub(fill_far_side_points[at(k)], add(p3_last, times(s0, fi)));
    const 卍Vector e = sub(fill_profile_points[at(i)], add(p1_first, times(s1, fi)));
    fill_side_steps[at(i)] = div_int(sub(d, e), m0);
  }
}

// Rows beside path 1, row r from column |P0| - 2 down: path 1 moved by the
// grid's change, plus the side step with four paths. The first and last
// entries (on paths 0 and 2) stay.
void fill_grid_rows(const FillTarget& target, int c, bool four, const std::vector<std::vector<卍Vector>>& table) {
  const int n0 = size_of(points_of(0));
  const int last_station = std::min(size_of(fill_profile_points) - 2, c - 1);
  int r = 1;
  for (int j = n0 - 2; j >= 0 && target.holds_row(1, r); --j, ++r) {
    for (int i = 1; i <= last_station; ++i) {
      const 卍Vector step = four ? add(table[at(i)][at(j)], fill_side_steps[at(i)]) : table[at(i)][at(j)];
      fill_profile_points[at(i)] = add(fill_profile_points[at(i)], step);
      target.write(1, r, i, fill_profile_points[at(i)]);
    }
  }
}

// The grid reads P2 up to index |P0| - 2 and its last point, and with four
// paths P3 from index |P1| - 1 down. An opposite side shorter than that
// (a patch with sides of unequal length) gives no grid.
bool grid_sides_fit(int n) {
  const int n0 = size_of(points_of(0));
  const int n1 = size_of(points_of(1));
  const int n2 = size_of(points_of(2));
  const int needed2 = std::max(1, n0 - 1);
  if (n2 < needed2) {
    plat_printf("★★fill between paths: path 2 has %d points, %d needed: rows not moved\n", n2, needed2);
    return false;
  }
  if (n == 4 && size_of(points_of(3)) < std::max(1, n1)) {
    plat_printf("★★fill between paths: path 3 has %d points, %d needed: rows not moved\n",
                size_of(points_of(3)), std::max(1, n1));
    return false;
  }
  return true;
}

void fill_grid(const FillTarget& target, int c, int n) {
  if (!grid_sides_fit(n)) return;
  std::vector<std::vector<卍Vector>> table;
  std::vector<卍Vector> line;
  build_step_table(c, table, line);
  if (n == 4) {
    build_side_steps(c);
  } else {
    copy_positions(1, fill_profile_points);
  }
  fill_grid_rows(target, c, n == 4, table);
}

/** \} */

}  // namespace

void apply_block_to_mesh(Object* ob, const int* count, const bool* flag, const int* block) {
  (void)flag;
  if (ob == nullptr || count == nullptr || block == nullptr || ob->type != OB_MESH) return;
  if (points_of(0).empty()) return;
  const int n = 网传G.i路径数;
  if (n < 2 || n > path_block_count) return;
  // Every rule reads path 1; without a point there is no station to move.
  if (points_of(1).empty()) return;

  FillTarget target;
  target.source = mesh_position_source(ob);
  if (target.source.count == 0) return;
  const int c = std::max(*count, 0);
  fill_undo.begin();
  if (n == 2) {
    fill_two_paths(target, c, *block);
  } else {
    fill_grid(target, c, n);
  }
  if (fill_undo.non_finite()) fill_undo.undo();
  fill_undo.begin();
}
