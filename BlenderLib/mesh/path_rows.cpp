// Reads vertex_topology only; nothing of the host.
#include "BlenderLib/mesh/path_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "BlenderLib/mesh/mesh_topology.h"

namespace {

// The excluded set while a walk runs, without rebuilding anything per row.
// Each vertex carries a tag: the last row it was placed in, numbered on
// from walk to walk (0: never; the start set counts as the row before a
// walk's first). While row k + 1 is filled from row k, a vertex is excluded
// when its tag is row k's or row k - 1's; older tags simply fall out of
// range. Row k's extras that lie in neither row get row k's tag when they
// are found (after row k + 1), so they are excluded for one row and then
// fall out of range like the others.
constinit std::vector<std::uint32_t> row_tags;
// The first tag no walk has used; a start tag of 1 or more keeps untagged
// vertices (0) out of every row's range.
constinit std::uint32_t walk_next_tag = 1;
constinit std::vector<int> row_extras;
// The last row after which the set was rebuilt from a non-empty list, and
// the extras found then: an empty list leaves a 卍Bool2 as it was.
constinit int last_rebuilt_row = -1;
constinit std::vector<int> last_rebuilt_extras;
constinit std::vector<int> start_list;
constinit std::vector<int> excluded_list;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The tag of the start set of a walk over rows first_row to last_row; row
// k then gets that tag + 1 + (k - first_row).
std::uint32_t tags_begin(int first_row, int last_row) {
  const std::size_t n = at(vertex_topology.count);
  const std::uint32_t span = static_cast<std::uint32_t>(last_row - first_row) + 2;
  if (row_tags.size() != n || walk_next_tag > UINT32_MAX - span) {
    row_tags.assign(n, 0);
    walk_next_tag = 1;
  }
  const std::uint32_t start = walk_next_tag;
  walk_next_tag += span;
  return start;
}

// Tags the valid vertices of list that do not carry keep (no_tag: all).
constexpr std::uint32_t no_tag = UINT32_MAX;
void tag_valid(const std::vector<int>& list, std::uint32_t tag, std::uint32_t keep) {
  const unsigned count = static_cast<unsigned>(vertex_topology.count);
  std::uint32_t* const tags = row_tags.data();
  for (const int v : list) {
    if (static_cast<unsigned>(v) < count && tags[v] != keep) tags[v] = tag;
  }
}

bool list_has(const int* begin, const int* end, int k) {
  for (; begin != end; ++begin) {
    if (*begin == k) return true;
  }
  return false;
}

// Fills next from cur, the next row's tag being next_tag; see
// walk_parallel_rows. A vertex taken gets next_tag at once: it was not
// excluded, and with that tag it stays so for the rest of the row. The
// arrays are read through local pointers: the module is built without
// strict aliasing, so every store would otherwise reload them.
// Result: true when a position was reached.
bool walk_one_row(const std::vector<int>& cur, std::vector<int>& next, std::uint32_t next_tag, bool reverse) {
  const VertexTopologyList& t = vertex_topology;
  const unsigned count = static_cast<unsigned>(t.count);
  const int* const offsets = t.neighbour_offsets.data();
  const int* const items = t.neighbour_items.data();
  std::uint32_t* const tags = row_tags.data();
  const int* const from = cur.data();
  int* const to = next.data();
  const int n = static_cast<int>(cur.size());
  // "f has chosen among its neighbours" is looked up in f's list, not in
  // chosen's: f's list can be loaded before chosen is known, which keeps
  // the lookups of one position from waiting on those of the one before.
  int chosen = -1;
  bool reached = false;
  for (int k = 0; k < n; ++k) {
    const int p = reverse ? n - 1 - k : k;
    const int v = from[p];
    int taken = path_row_unreached;
    if (static_cast<unsigned>(v) < count) {
      for (const int* it = items + offsets[v], *end = items + offsets[v + 1]; it != end; ++it) {
        const int f = *it;
        if (next_tag - tags[f] - 1 <= 1) continue;  // excluded: row k or row k - 1
        if (chosen != -1 && !list_has(items + offsets[f], items + offsets[f + 1], chosen)) continue;
        taken = f;
        break;
      }
    }
    to[p] = taken;
    if (taken == path_row_unreached) continue;
    tags[taken] = next_tag;
    chosen = taken;
    reached = true;
  }
  return reached;
}

// Past a corner of the patch the row's first vertex has neighbours that
// lead off the patch: those beside no polygon of the second vertex. Those
// in neither of the last two rows get the tag of the older one, cur_tag.
void find_extras(const std::vector<int>& next, std::uint32_t cur_tag) {
  const VertexTopologyList& t = vertex_topology;
  row_extras.clear();
  if (next.size() < 2 || !t.valid(next[0]) || !t.valid(next[1])) return;
  const std::span<const int> around = t.neighbours(next[0]);
  if (around.size() <= 3) return;
  for (const int g : around) {
    if (t.share_polygon(g, next[1])) continue;
    row_extras.push_back(g);
    if (row_tags[at(g)] - cur_tag > 1) row_tags[at(g)] = cur_tag;
  }
}

void append_valid(const std::vector<int>& row, std::vector<int>& r_list) {
  for (const int v : row) {
    if (vertex_topology.valid(v)) r_list.push_back(v);
  }
}

}  // namespace

int walk_parallel_rows_from(int row_length, int last_row, int& current_row, const std::vector<int>& excluded_start,
                            std::vector<std::vector<int>>& rows, bool reverse) {
  const int first = current_row;
  const std::size_t length = at(std::max(row_length, 0));
  auto row_ready = [&](int i) { return i >= 0 && at(i) < rows.size() && rows[at(i)].size() == length; };
  if (row_length <= 0 || first >= last_row || !row_ready(first) || !row_ready(first + 1)) return 0;

  const std::uint32_t start_tag = tags_begin(first, last_row);
  tag_valid(excluded_start, start_tag, no_tag);
  row_extras.clear();
  last_rebuilt_row = -1;
  bool cur_reached = std::any_of(rows[at(first)].begin(), rows[at(first)].end(),
                                 [](int v) { return vertex_topology.valid(v); });
  int r = first;
  do {
    const std::uint32_t tag = start_tag + 1 + static_cast<std::uint32_t>(r - first);
    const bool next_reached = walk_one_row(rows[at(r)], rows[at(r + 1)], tag + 1, reverse);
    // The set for the next row: this row, the next row (tagged as it was
    // filled) and the extras. The first row is tagged only now, as it was
    // not excluded while it was walked; the start set falls out of range.
    if (r == first) tag_valid(rows[at(r)], tag, tag + 1);
    find_extras(rows[at(r + 1)], tag);
    if (cur_reached || next_reached) {
      last_rebuilt_row = r + 1;
      last_rebuilt_extras = row_extras;
    }
    cur_reached = next_reached;
    ++r;
    reverse = false;
  } while (r < last_row && row_ready(r) && row_ready(r + 1));
  current_row = r;
  return r - first;
}

const std::vector<int>& walk_parallel_rows_final_excluded(const std::vector<std::vector<int>>& rows) {
  excluded_list.clear();
  const int r = last_rebuilt_row;
  if (r >= 1 && at(r) < rows.size()) {
    append_valid(rows[at(r - 1)], excluded_list);
    append_valid(rows[at(r)], excluded_list);
    excluded_list.insert(excluded_list.end(), last_rebuilt_extras.begin(), last_rebuilt_extras.end());
  }
  return excluded_list;
}

void walk_parallel_rows(int row_length, int last_row, int& current_row, 卍Bool2& excluded_set,
                        std::vector<std::vector<int>>& rows, bool reverse) {
  // The members of the set, by its segments.
  start_list.clear();
  if (excluded_set.ready != 0) {
    for (std::size_t s = 0; s < excluded_set.ranges.size() && s < excluded_set.maps.size(); ++s) {
      const std::vector<int>& range = excluded_set.ranges[s];
      if (range.size() < 2 || excluded_set.maps[s] == nullptr || s >= excluded_set.sizes.size()) continue;
      const int highest = std::min(range[1], range[0] + excluded_set.sizes[s] - 1);
      for (int i = range[0]; i <= highest; ++i) {
        if (excluded_set.maps[s][i - range[0]] != 0) start_list.push_back(i);
      }
    }
  }
  if (walk_parallel_rows_from(row_length, last_row, current_row, start_list, rows, reverse) == 0) return;
  // Rows of unreached positions only leave the set as it was.
  bool2_build_from_vector(excluded_set, walk_parallel_rows_final_excluded(rows), 0);
}
