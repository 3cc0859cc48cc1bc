// Reads vertex_topology only; nothing of the host.
#include "BlenderLib/mesh/path_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BlenderLib/mesh/mesh_topology.h"

namespace {

// The excluded set while a walk runs, without rebuilding anything per row.
// Each vertex carries a tag: the last row it was placed in, numbered on
// from walk to walk (0: never; the start set counts as the row before a
// walk's first), given once the row is walked. While row k + 1 is filled
// from row k, a vertex is excluded when its tag is row k's or row k - 1's;
// older tags simply fall out of range. Row k's extras that lie in neither row get row k's tag when they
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


// Out of line: the compiler would otherwise prepare the scan of every chosen
// list, spilled or not, at each position taken.
[[gnu::noinline]] bool list_has(const int* begin, const int* end, int f) { return std::find(begin, end, f) != end; }

// The neighbours of the vertex taken last, asked "is f among them" for the
// candidates of each position. An inline list is held as one vector of
// four lanes, the lanes past the list holding -1 (no vertex), so that the
// question is one compare; a spilled list is scanned.
struct HeldNeighbours {
#if defined(__SSE2__)
  __m128i lanes;
  HeldNeighbours(const VertexListsView& lists, int v, std::uint32_t size)
      : lanes(_mm_load_si128(reinterpret_cast<const __m128i*>(lists.records[v].items))) {
    // A full list (the common one) has no lane to blank.
    if (size != vertex_list_inline_max) {
      const int* const unused = vertex_list_unused_lanes.lanes[size];
      lanes = _mm_or_si128(lanes, _mm_load_si128(reinterpret_cast<const __m128i*>(unused)));
    }
  }
  bool has(int f) const { return _mm_movemask_epi8(_mm_cmpeq_epi32(lanes, _mm_set1_epi32(f))) != 0; }
#else
  const int* items;
  const int* end;
  HeldNeighbours(const VertexListsView& lists, int v, std::uint32_t size)
      : items(lists.records[v].items), end(items + size) {}
  bool has(int f) const { return std::find(items, end, f) != end; }
#endif
};
struct SpilledNeighbours {
  const int* begin;
  const int* end;
  SpilledNeighbours(const VertexListsView& lists, int v) {
    const std::span<const int> list = lists.spilled_list(v);
    begin = list.data();
    end = begin + list.size();
  }
  bool has(int f) const { return list_has(begin, end, f); }
};

// How far ahead the walk prefetches, and from how many vertices on (their
// records then outgrow the caches; below that the prefetch only costs).
constexpr std::ptrdiff_t prefetch_ahead = 24;
constexpr int prefetch_from_vertices = 1 << 17;

// Fills next from cur; see walk_parallel_rows. Row k + 1 is tagged only
// after it is walked (walk_one_row): while it is walked no vertex carries a
// tag above row k's (low + 1), so "row k's or row k - 1's tag" is "at least
// low", one compare, and a vertex taken stays takeable for the rest of the
// row.
// "f has chosen among its neighbours" is asked of chosen's list, already at
// hand: neighbour lists come from undirected edges entered under both ends,
// so f is in chosen's list exactly when chosen is in f's. Until a position
// is taken there is no chosen, and every candidate passes that test.
// One instance per direction, each out of line, so that the loop has the
// registers to itself; with prefetch, for meshes beyond the caches.
// Result: the positions reached.
template <int step, bool prefetch>
[[gnu::noinline]] std::ptrdiff_t walk_one_row_in(const int* src, int* dst, std::ptrdiff_t n, RowTag low) {
  const VertexListsView lists = vertex_topology.neighbour_lists.view();
  const unsigned count = static_cast<unsigned>(vertex_topology.count);
  const RowTag* const tags = row_tags.data();
  const int* const src_end = src + n * step;
  auto excluded = [tags, low](int f) { return tags[f] >= low; };
  std::ptrdiff_t unreached = 0;

  // The positions before the first one taken.
  int taken = path_row_unreached;
  for (; src != src_end; src += step, dst += step) {
    const int v = *src;
    if (static_cast<unsigned>(v) < count) {
      for (const int f : lists.list(v)) {
        if (excluded(f)) continue;
        taken = f;
        break;
      }
    }
    *dst = taken;
    if (taken != path_row_unreached) break;
    ++unreached;
  }
  if (src == src_end) return 0;

  // Whether the position at src takes a vertex; the vertex into *dst and
  // taken when it does.
  auto position_takes = [&](const auto& chosen) {
    const int v = *src;
    if (static_cast<unsigned>(v) >= count) return false;
    auto takes = [&](int f) { return !excluded(f) && chosen.has(f); };
    auto take = [&](int f) {
      *dst = f;
      taken = f;
      return true;
    };
    if (lists.sizes[v] == vertex_list_inline_max) {
      // Four neighbours (a full inline list), the most common count (a
      // vertex inside quads), tried without a loop.
      const int* const f = lists.records[v].items;
      const int k = takes(f[0]) ? 0 : takes(f[1]) ? 1 : takes(f[2]) ? 2 : takes(f[3]) ? 3 : -1;
      if (k < 0) return false;
      if (prefetch && (src_end - src) * step > prefetch_ahead) {
        // The position prefetch_ahead further on most likely takes the
        // neighbour at the same place in its list: on a large mesh a row
        // across the vertex order finds that vertex's record in no cache,
        // so it is fetched now.
        const int w = src[prefetch_ahead * step];
        if (static_cast<unsigned>(w) < count && lists.sizes[w] == vertex_list_inline_max) {
          __builtin_prefetch(lists.records + lists.records[w].items[k]);
        }
      }
      return take(f[k]);
    }
    for (const int f : lists.list(v)) {
      if (takes(f)) return take(f);
    }
    return false;
  };

  // From the position after the first one taken: chosen's neighbours held
  // in lanes while its list is inline, the next position's taken or
  // unreached until one takes a vertex with a spilled list.
  for (std::uint32_t size = lists.sizes[taken];;) {
    if (size <= vertex_list_inline_max) {
      HeldNeighbours chosen(lists, taken, size);
      for (src += step, dst += step; src != src_end; src += step, dst += step) {
        if (!position_takes(chosen)) [[unlikely]] {
          *dst = path_row_unreached;
          ++unreached;
          continue;
        }
        size = lists.sizes[taken];
        if (size != vertex_list_inline_max) [[unlikely]] {
          if (size > vertex_list_inline_max) break;
        }
        chosen = HeldNeighbours(lists, taken, size);
      }
    } else {
      const SpilledNeighbours chosen(lists, taken);
      for (src += step, dst += step; src != src_end; src += step, dst += step) {
        if (!position_takes(chosen)) {
          *dst = path_row_unreached;
          ++unreached;
          continue;
        }
        size = lists.sizes[taken];
        break;
      }
    }
    if (src == src_end) return n - unreached;
  }
}

// Gives the vertices of row the tag; with all of them reached, without
// asking which are.
void tag_row(const std::vector<int>& row, bool all_reached, std::uint32_t tag) {
  RowTag* const tags = row_tags.data();
  const RowTag t = static_cast<RowTag>(tag);
  if (all_reached) {
#pragma GCC unroll 4
    for (const int v : row) tags[v] = t;
    return;
  }
  const unsigned count = static_cast<unsigned>(vertex_topology.count);
  for (const int v : row) {
    if (static_cast<unsigned>(v) < count) tags[v] = t;
  }
}

// Fills next from cur (row k from row k - 1 when next_tag is row k + 1's)
// and tags the vertices taken. Result: true when a position was reached.
bool walk_one_row(const std::vector<int>& cur, std::vector<int>& next, std::uint32_t next_tag, bool reverse) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(cur.size());
  if (n == 0) return false;
  const RowTag low = static_cast<RowTag>(next_tag - 2);  // row k - 1's
  std::ptrdiff_t reached = 0;
  if (reverse) {
    reached = walk_one_row_in<-1, false>(cur.data() + n - 1, next.data() + n - 1, n, low);
  } else if (vertex_topology.count >= prefetch_from_vertices) {
    reached = walk_one_row_in<1, true>(cur.data(), next.data(), n, low);
  } else {
    reached = walk_one_row_in<1, false>(cur.data(), next.data(), n, low);
  }
  if (reached == 0) return false;
  tag_row(next, reached == n, next_tag);
  return true;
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

namespace {

// walk_parallel_rows_from; with size_rows, each row is sized as the walk
// reaches it (see walk_parallel_rows_filling).
int walk_rows(int row_length, int last_row, int& current_row, const std::vector<int>& excluded_start,
              std::vector<std::vector<int>>& rows, bool reverse, bool size_rows) {
  const int first = current_row;
  const std::size_t length = at(std::max(row_length, 0));
  auto row_exists = [&](int i) { return i >= 0 && at(i) < rows.size(); };
  auto row_ready = [&](int i) { return row_exists(i) && (rows[at(i)].size() == length || size_rows); };
  // Only rows the walk leaves alone are filled with unreached positions:
  // each row it reaches, it writes whole.
  auto size_rest = [&](int from) {
    if (!size_rows) return;
    for (int i = std::max(from, first + 1); i <= last_row && row_exists(i); ++i) {
      rows[at(i)].assign(length, path_row_unreached);
    }
  };
  if (row_length <= 0 || first >= last_row || !row_exists(first) || rows[at(first)].size() != length ||
      !row_ready(first + 1)) {
    size_rest(first + 1);
    return 0;
  }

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
    if (size_rows) rows[at(r + 1)].resize(length);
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
  size_rest(r + 1);
  return r - first;
}

}  // namespace

int walk_parallel_rows_from(int row_length, int last_row, int& current_row, const std::vector<int>& excluded_start,
                            std::vector<std::vector<int>>& rows, bool reverse) {
  return walk_rows(row_length, last_row, current_row, excluded_start, rows, reverse, false);
}

int walk_parallel_rows_filling(int row_length, int last_row, int& current_row,
                               const std::vector<int>& excluded_start, std::vector<std::vector<int>>& rows,
                               bool reverse) {
  return walk_rows(row_length, last_row, current_row, excluded_start, rows, reverse, true);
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
