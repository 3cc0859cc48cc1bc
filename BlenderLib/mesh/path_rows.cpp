// Reads vertex_topology only; nothing of the host.
#include "BlenderLib/mesh/path_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "BlenderLib/mesh/mesh_topology.h"

namespace {

// The excluded vertices while a walk runs: a vertex is excluded when its
// mark equals the current stamp, so starting a new set is one increment.
// The walk mirrors its final set into the caller's 卍Bool2 once, at the end,
// instead of rebuilding that sparse array after every row.
constinit std::vector<std::uint32_t> excluded_marks;
constinit std::uint32_t excluded_stamp = 0;
constinit std::vector<int> excluded_list;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

void excluded_begin() {
  const std::size_t n = at(vertex_topology.count);
  if (excluded_marks.size() != n) {
    excluded_marks.assign(n, 0);
    excluded_stamp = 0;
  }
  if (++excluded_stamp == 0) {
    std::fill(excluded_marks.begin(), excluded_marks.end(), 0);
    excluded_stamp = 1;
  }
  excluded_list.clear();
}

void excluded_add(int v) {
  if (!vertex_topology.valid(v)) return;
  excluded_marks[at(v)] = excluded_stamp;
  excluded_list.push_back(v);
}

bool excluded_has(int v) { return excluded_marks[at(v)] == excluded_stamp; }

// Takes over the members of a built 卍Bool2.
void excluded_from_bool2(const 卍Bool2& set) {
  excluded_begin();
  if (set.ready == 0) return;
  for (std::size_t s = 0; s < set.ranges.size() && s < set.maps.size() && s < set.sizes.size(); ++s) {
    const std::vector<int>& range = set.ranges[s];
    if (range.size() < 2 || set.maps[s] == nullptr) continue;
    const int lowest = range[0];
    const int highest = std::min(range[1], lowest + set.sizes[s] - 1);
    for (int i = lowest; i <= highest; ++i) {
      if (set.maps[s][i - lowest] != 0) excluded_add(i);
    }
  }
}

bool span_has(std::span<const int> list, int k) { return std::find(list.begin(), list.end(), k) != list.end(); }

// Fills next from cur; see walk_parallel_rows.
void walk_one_row(const std::vector<int>& cur, std::vector<int>& next, bool reverse) {
  const VertexTopologyList& t = vertex_topology;
  const int n = static_cast<int>(cur.size());
  int chosen = -1;
  // Neighbour sets are symmetric (every edge enters both ends), so "chosen
  // is a neighbour of f" is looked up in chosen's own list.
  std::span<const int> chosen_neighbours;
  for (int k = 0; k < n; ++k) {
    const int p = reverse ? n - 1 - k : k;
    const int v = cur[at(p)];
    int taken = path_row_unreached;
    for (const int f : t.neighbours(v)) {
      if (excluded_has(f)) continue;
      if (chosen != -1 && !span_has(chosen_neighbours, f)) continue;
      taken = f;
      break;
    }
    next[at(p)] = taken;
    if (taken == path_row_unreached) continue;
    chosen = taken;
    chosen_neighbours = t.neighbours(chosen);
  }
}

void exclude_rows(const std::vector<int>& cur, const std::vector<int>& next) {
  const VertexTopologyList& t = vertex_topology;
  excluded_begin();
  for (const int v : cur) excluded_add(v);
  for (const int v : next) excluded_add(v);
  // Past a corner of the patch the row's first vertex has neighbours that
  // lead off the patch: those beside no polygon of the second vertex.
  if (next.size() < 2 || !t.valid(next[0]) || !t.valid(next[1])) return;
  const std::span<const int> around = t.neighbours(next[0]);
  if (around.size() <= 3) return;
  for (const int g : around) {
    if (!t.share_polygon(g, next[1])) excluded_add(g);
  }
}

}  // namespace

void walk_parallel_rows(int row_length, int last_row, int& current_row, 卍Bool2& excluded_set,
                        std::vector<std::vector<int>>& rows, bool reverse) {
  int r = current_row;
  const std::size_t length = at(std::max(row_length, 0));
  auto row_ready = [&](int i) { return i >= 0 && at(i) < rows.size() && rows[at(i)].size() == length; };
  if (row_length <= 0 || r >= last_row || !row_ready(r) || !row_ready(r + 1)) return;

  excluded_from_bool2(excluded_set);
  do {
    walk_one_row(rows[at(r)], rows[at(r + 1)], reverse);
    exclude_rows(rows[at(r)], rows[at(r + 1)]);
    ++r;
    reverse = false;
  } while (r < last_row && row_ready(r) && row_ready(r + 1));
  current_row = r;
  // Rows of unreached positions only leave the set as it was.
  bool2_build_from_vector(excluded_set, excluded_list, 0);
}
