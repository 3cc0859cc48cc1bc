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
//
// A tag is one byte, so that the tags of a large mesh stay in the caches
// while a row crosses the vertex order. When the numbers run out the tags
// are cleared and the live ones (the last two rows and the extras) given
// again from 1.
using RowTag = std::uint8_t;
constexpr std::uint32_t row_tag_max = UINT8_MAX;
constinit std::vector<RowTag> row_tags;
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

// The tag of the start set of a walk; its first row gets that tag + 1, the
// next row the tag after.
std::uint32_t tags_begin() {
  const std::size_t n = at(vertex_topology.count);
  if (row_tags.size() != n || walk_next_tag + 2 > row_tag_max) {
    row_tags.assign(n, 0);
    walk_next_tag = 1;
  }
  return walk_next_tag;
}

// Tags the valid vertices of list that do not carry keep (no_tag: all).
constexpr std::uint32_t no_tag = UINT32_MAX;
void tag_valid(const std::vector<int>& list, std::uint32_t tag, std::uint32_t keep) {
  const unsigned count = static_cast<unsigned>(vertex_topology.count);
  RowTag* const tags = row_tags.data();
  for (const int v : list) {
    if (static_cast<unsigned>(v) < count && tags[v] != keep) tags[v] = static_cast<RowTag>(tag);
  }
}

// Clears the tags before row r + 1 is filled from row r (r after the
// walk's first row) and tags again what is excluded then: row r - 1 and the
// extras found after row r as the older row, row r over them. Result: the
// tag of row r.
std::uint32_t tags_rebase(const std::vector<std::vector<int>>& rows, int r) {
  std::fill(row_tags.begin(), row_tags.end(), RowTag{0});
  tag_valid(rows[at(r - 1)], 1, no_tag);
  for (const int g : row_extras) row_tags[at(g)] = 1;
  tag_valid(rows[at(r)], 2, no_tag);
  return 2;
}


// Fills next from cur, the next row's tag being next_tag; see
// walk_parallel_rows. A vertex taken gets next_tag at once: it was not
// excluded, and with that tag it stays so for the rest of the row.
// "f has chosen among its neighbours" is asked of chosen's list, already at
// hand: neighbour lists come from undirected edges entered under both ends,
// so f is in chosen's list exactly when chosen is in f's. Until a position
// is taken there is no chosen, and every candidate passes that test.
// Kept out of line, so that the loop has the registers to itself.
// Result: true when a position was reached.
[[gnu::noinline]] bool walk_one_row(const std::vector<int>& cur, std::vector<int>& next, std::uint32_t next_tag,
                                    bool reverse) {
  const VertexListsView lists = vertex_topology.neighbour_lists.view();
  const unsigned count = static_cast<unsigned>(vertex_topology.count);
  RowTag* const tags = row_tags.data();
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(cur.size());
  if (n == 0) return false;
  const std::ptrdiff_t step = reverse ? -1 : 1;
  const std::ptrdiff_t first = reverse ? n - 1 : 0;
  const int* src = cur.data() + first;
  int* dst = next.data() + first;
  const int* const src_end = src + n * step;
  // The neighbours of chosen; until a position is taken, no test.
  const int* chosen_begin = nullptr;
  const int* chosen_end = nullptr;
  bool reached = false;
  for (; src != src_end; src += step, dst += step) {
    const int v = *src;
    int taken = path_row_unreached;
    if (static_cast<unsigned>(v) < count) {
      for (const int f : lists.list(v)) {
        if (next_tag - tags[f] - 1u <= 1u) continue;  // excluded: row k or row k - 1
        if (reached && std::find(chosen_begin, chosen_end, f) == chosen_end) continue;
        taken = f;
        break;
      }
    }
    *dst = taken;
    if (taken == path_row_unreached) continue;
    tags[taken] = static_cast<RowTag>(next_tag);
    const std::span<const int> chosen = lists.list(taken);
    chosen_begin = chosen.data();
    chosen_end = chosen_begin + chosen.size();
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
    const std::uint32_t t = row_tags[at(g)];
    if (t != cur_tag && t != cur_tag + 1) row_tags[at(g)] = static_cast<RowTag>(cur_tag);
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

  const std::uint32_t start_tag = tags_begin();
  tag_valid(excluded_start, start_tag, no_tag);
  row_extras.clear();
  last_rebuilt_row = -1;
  bool cur_reached = std::any_of(rows[at(first)].begin(), rows[at(first)].end(),
                                 [](int v) { return vertex_topology.valid(v); });
  int r = first;
  std::uint32_t tag = start_tag + 1;  // row r's
  do {
    if (tag + 1 > row_tag_max) tag = tags_rebase(rows, r);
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
    ++tag;
    reverse = false;
  } while (r < last_row && row_ready(r) && row_ready(r + 1));
  walk_next_tag = tag + 1;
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
