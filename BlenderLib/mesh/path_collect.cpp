// Reads Object.type, .data, .shapenr, Mesh.key, .totvert, .totedge,
// .totpoly, .totloop, .mvert, .medge, .mpoly, .mloop, MVert.flag, .co,
// MEdge.v1, .v2, MPoly.loopstart, .totloop, MLoop.v, Key.block,
// KeyBlock.next, .totelem, .data; writes nothing of the host.
#include "BlenderLib/mesh/path_collect.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/mesh_topology.h"
#include "BlenderLib/mesh/path_rows.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/win/console_print.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int line_empty_chain = 370;
constexpr int line_no_group = 686;
constexpr int line_split_failed = 851;

bool vertex_selected(const Mesh* me, int v) {
  return me != nullptr && me->mvert != nullptr && v >= 0 && v < me->totvert && (me->mvert[v].flag & SELECT) != 0;
}

// The largest group, the first of equal ones; NULL without groups.
std::vector<int>* largest_group(std::vector<std::vector<int>>& groups) {
  std::vector<int>* chosen = nullptr;
  int best = -100000;
  for (std::vector<int>& g : groups) {
    if (static_cast<int>(g.size()) > best) {
      best = static_cast<int>(g.size());
      chosen = &g;
    }
  }
  return chosen;
}

// The vertices a row walk starts excluding: the path, preceded, when the
// seed vertex v is a joint of more than two edges, by v's unselected
// neighbours other than w (those lead away from the patch). The walk keeps
// this set as tags on the vertices rather than in a 卍Bool2: nothing reads
// the set after the walk.
void path_excluded_start(const Mesh* me, const std::vector<int>& path, int v, int w, std::vector<int>& r_list) {
  r_list.clear();
  const std::span<const int> around = vertex_topology.neighbours(v);
  if (around.size() > 2) {
    for (const int f : around) {
      if (f != w && !vertex_selected(me, f)) r_list.push_back(f);
    }
  }
  r_list.insert(r_list.end(), path.begin(), path.end());
}

// Rows 1 and on of block j, whose row 0 is path: row_count rows in all,
// each as long as the path, positions no walk reaches unreached.
void collect_block_rows(const Mesh* me, const std::vector<int>& path, PathBlock& block, int j, int row_count,
                        std::vector<int>& excluded) {
  const int n = static_cast<int>(path.size());
  if (n < 2 || row_count < 2) return;
  // Path 0 is walked from its last vertex, the others from their first.
  const int v = j == 0 ? path[at(n - 1)] : path[0];
  const int w = j == 0 ? path[at(n - 2)] : path[1];
  path_excluded_start(me, path, v, w, excluded);
  // The walk sizes each row as it reaches it and writes it whole.
  while (block.path_rows.size() < at(row_count)) block.path_rows.push_back(path_row_storage());
  int row = 0;
  walk_parallel_rows_filling(n, row_count - 1, row, excluded, block.path_rows, j == 0);
}

}  // namespace

int i卝路径点(Object* ob, const std::vector<int>& ordered, std::vector<std::vector<int>>& paths) {
  if (vertex_topology.empty() && ob != nullptr) build_mesh_topology(ob, false);
  if (ordered.empty()) {
    report_assert_failure("__", "◆", "Vξ选点序.empty()", line_empty_chain, U8("i卝路径点"),
                          mesh_select_source_file, nullptr);
    return 0;
  }
  const VertexTopologyList& t = vertex_topology;
  const int n = static_cast<int>(ordered.size());
  auto corner_between = [&](int before, int after) { return t.share_polygon(ordered[at(before)], ordered[at(after)]); };

  paths.clear();
  paths.emplace_back();
  std::vector<int> first;
  int corners = 0;
  int c = -1;
  for (int b = 1; b <= n - 2; ++b) {
    if (!corner_between(b - 1, b + 1)) continue;
    if (corners == 0) {
      copy_index_range(0, b, ordered, first);
    } else {
      copy_index_range(c, b, ordered, paths[at(corners)]);
    }
    paths.emplace_back();
    c = b;
    ++corners;
  }
  if (corners == 0) {
    paths[0] = ordered;
    return 1;
  }
  copy_index_range(c, n - 1, ordered, paths.back());
  if (corners <= 2) {
    paths[0] = std::move(first);
    return 1;
  }

  const bool closed = t.has_neighbour(ordered[0], ordered[at(n - 1)]);
  if (!closed) {
    if (first.size() < 3) return 0;
    paths.pop_back();
    paths[0] = std::move(first);
    return 1;
  }
  // The corner where the closed chain wraps, searched backwards from its
  // start; the last corner of the scan ends the search.
  if (corner_between(n - 1, 1)) {
    paths.back().push_back(ordered[0]);
    paths[0] = std::move(first);
    return 1;
  }
  for (int i = n - 1; i >= c; --i) {
    if (i != c && !corner_between(i - 1, (i + 1) % n)) continue;
    std::vector<int> wrap;
    copy_index_range(i, n - 1, ordered, wrap);
    wrap.insert(wrap.end(), first.begin(), first.end());
    paths[0] = std::move(wrap);
    if (i == c) paths.pop_back();
    if (paths.size() > at(path_block_count)) paths.resize(at(path_block_count));
    break;
  }
  return 1;
}

int i集冂选线(Object* ob, 卍网点传递* set, bool with_rows, bool forward) {
  if (set == nullptr) return 0;
  path_set_reset(set);
  std::vector<std::vector<int>>& groups = group_selected_vertices(ob);
  build_mesh_topology(ob, true);

  std::vector<int>* chosen = largest_group(groups);
  if (chosen == nullptr || chosen->size() < 2) return -1;
  std::vector<int> ordered(chosen->size(), -1);
  // The group is not needed afterwards: it is ordered in place.
  order_selected_vertices(*chosen, ordered, forward);

  std::vector<std::vector<int>> paths;
  if (i卝路径点(ob, ordered, paths) == 0) {
    const int no_limit = -1;
    const int line = line_split_failed;
    print_int_table("V路径Vξ选点序_", &paths, &no_limit, &line, mesh_select_source_file);
    report_assert_failure("!!edge selections fail", "◆", "true", line_split_failed, U8("i集冂选线"),
                          mesh_select_source_file, nullptr);
    return 0;
  }
  const int count = std::min(static_cast<int>(paths.size()), path_block_count);
  set->i路径数 = count;

  const MeshPositionSource source = mesh_position_source(ob);
  std::vector<int> excluded;
  for (int j = 0; j < count; ++j) {
    PathBlock& block = set->blocks[j];
    std::vector<int> row0 = path_row_storage();
    row0.assign(paths[at(j)].begin(), paths[at(j)].end());
    block.path_rows.push_back(std::move(row0));
    if (!with_rows || count < 2) continue;
    // Each path's rows cross to the path opposite: as many as the
    // neighbouring path has vertices.
    const int row_count = static_cast<int>(paths[at(j % 2 == 0 ? 1 : 0)].size());
    collect_block_rows(source.mesh, paths[at(j)], block, j, row_count, excluded);
  }
  for (int j = 0; j < count; ++j) {
    path_block_set_points(set->blocks[j], source);
    if (j == 0) path_end_face_normal(set->blocks[0], source);
  }
  return count;
}

int i集一一选线(Object* ob, 卍网点传递* set, int /*unused*/, bool forward) {
  if (set == nullptr) return 0;
  std::vector<std::vector<int>>& groups = group_selected_vertices(ob);
  path_set_reset(set);
  const int group_count = static_cast<int>(groups.size());
  set->i路径数 = std::min(group_count, path_block_count);
  build_mesh_topology(ob, true);
  if (groups.empty()) {
    report_assert_failure("", "◆", "V分块Vξ连选点__.empty()", line_no_group, U8("i集一一选线"),
                          mesh_select_source_file, nullptr);
    return 0;
  }

  const MeshPositionSource source = mesh_position_source(ob);
  for (int g = 0; g < group_count; ++g) {
    if (g == path_block_count) {
      set->i路径数 = path_block_count;
      return 0;
    }
    if (groups[at(g)].size() < 2) {
      set->i路径数 = g;
      return g;
    }
    PathBlock& block = set->blocks[g];
    // Empty: the ordering leaves its output alone when it finds no chain.
    block.path_rows.push_back(path_row_storage());
    block.path_rows[0].clear();
    order_selected_vertices(groups[at(g)], block.path_rows[0], forward);
    path_block_set_points(block, source);
  }
  return group_count;
}
