// Reads Object.type, .data, Mesh.totvert, .totedge, .totpoly, .totloop,
// .mvert, .medge, .mpoly, .mloop, MVert.flag, MEdge.v1, .v2,
// MPoly.loopstart, .totloop and MLoop.v; writes nothing of the host.
#include "BlenderLib/mesh/mesh_topology.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "BlenderLib/mesh/mesh_polygons.h"
#include "KestoLib/container/containers.h"
#include "platform/plat_console.h"

constinit VertexTopologyList vertex_topology{};
constinit EdgePolygonMaps edge_polygon_maps{};

namespace {

// The groups handed out by group_selected_vertices, and its scratch: the
// lists of earlier groups, empty, with their storage.
constinit std::vector<std::vector<int>> selected_vertex_groups;
constinit std::vector<std::vector<int>> spare_groups;
constexpr std::size_t spare_groups_max = 8;
constinit std::vector<std::uint8_t> selection_state;  // 0 unselected (all between calls), 1 waiting, 2 grouped
constinit std::vector<int> selected_scratch;
// Position in the group being ordered of each vertex, -1 for every vertex
// outside it; restored to all -1 after every ordering. The ordering's two
// walks, kept with their storage.
constinit std::vector<int> group_positions;
constinit std::vector<int> walk_a_steps;
constinit std::vector<int> walk_b_steps;

constexpr std::uint8_t state_unselected = 0;
constexpr std::uint8_t state_waiting = 1;
constexpr std::uint8_t state_grouped = 2;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The mesh of a mesh object; NULL for anything else.
const Mesh* topology_mesh(const Object* ob) {
  if (ob == nullptr || ob->type != OB_MESH) return nullptr;
  return static_cast<const Mesh*>(ob->data);
}

int topology_vertex_count(const Mesh* me) { return me != nullptr ? std::max(me->totvert, 0) : 0; }

// The loops of polygon p that lie inside the MLoop array.
struct CornerRange {
  int start = 0;
  int count = 0;
};
inline CornerRange polygon_corners(const MPoly* mpoly, int totloop, int p) {
  const MPoly& poly = mpoly[p];
  const int start = poly.loopstart;
  if (static_cast<unsigned>(start) >= static_cast<unsigned>(totloop)) return {};
  return {start, std::clamp(poly.totloop, 0, totloop - start)};
}

// Records for n vertices: kept with their entries when there are already n,
// otherwise every entry starts empty.
void topology_ensure_records(int n) {
  VertexTopologyList& t = vertex_topology;
  if (t.built && t.count == n) return;
  t.count = n;
  t.built = true;
  t.polygon_lists.reset(n);
  t.neighbour_lists.reset(n);
  ++t.polygon_build;
}

void print_no_second_vertex(int start) { plat_printf("!!! 没有第二个选点,ξ第1个点=%d \n", start); }

void write_chain(const std::vector<int>& a, const std::vector<int>& b, bool forward, std::vector<int>& out) {
  // forward: a reversed, then b; otherwise b reversed, then a.
  const std::vector<int>& head = forward ? a : b;
  const std::vector<int>& tail = forward ? b : a;
  out.resize(head.size() + tail.size());
  std::size_t k = 0;
  for (std::size_t i = head.size(); i-- > 0;) out[k++] = head[i];
  for (const int v : tail) out[k++] = v;
}

}  // namespace

// ---- Records ----------------------------------------------------------------

std::span<const int> VertexTopology::index_list(int entry) const {
  if (entry == topology_polygons_entry) return polygons;
  if (entry == topology_neighbours_entry) return neighbours;
  return {};
}

bool VertexTopology::index_set_has(int entry, int k) const {
  const std::span<const int> list = index_list(entry);
  if (entry == topology_polygons_entry) return std::binary_search(list.begin(), list.end(), k);
  return std::find(list.begin(), list.end(), k) != list.end();
}

VertexTopology VertexTopologyList::operator[](int v) const {
  VertexTopology record;
  record.polygons = polygons(v);
  record.neighbours = neighbours(v);
  return record;
}

bool VertexTopologyList::has_polygon(int v, int polygon) const {
  const std::span<const int> list = polygons(v);
  return std::binary_search(list.begin(), list.end(), polygon);
}

bool VertexTopologyList::has_neighbour(int v, int k) const {
  const std::span<const int> list = neighbours(v);
  return std::find(list.begin(), list.end(), k) != list.end();
}

bool VertexTopologyList::share_polygon_by_merge(int a, int b) const {
  // Both lists ascend: one merge step per entry.
  const std::span<const int> pa = polygons(a);
  const std::span<const int> pb = polygons(b);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < pa.size() && j < pb.size()) {
    if (pa[i] == pb[j]) return true;
    if (pa[i] < pb[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return false;
}

void VertexTopologyList::clear() {
  count = 0;
  built = false;
  polygon_lists.reset(0);
  neighbour_lists.reset(0);
  ++polygon_build;
}

// ---- Builds -----------------------------------------------------------------

void build_vertex_adjacency(Object* ob) {
  const Mesh* me = topology_mesh(ob);
  const int n = topology_vertex_count(me);
  topology_ensure_records(n);
  const VertexLists::Appender append = vertex_topology.neighbour_lists.begin_build();

  const MEdge* edges = me != nullptr ? me->medge : nullptr;
  const int totedge = edges != nullptr ? std::max(me->totedge, 0) : 0;
  const unsigned count = static_cast<unsigned>(n);
  for (int e = 0; e < totedge; ++e) {
    const MEdge edge = edges[e];
    // Both ends inside [0, n): one unsigned compare each.
    if (static_cast<unsigned>(edge.v1) >= count || static_cast<unsigned>(edge.v2) >= count) continue;
    append(edge.v1, edge.v2);
    append(edge.v2, edge.v1);
  }
}

void build_mesh_topology(Object* ob, bool edge_maps) {
  const Mesh* me = topology_mesh(ob);
  const int n = topology_vertex_count(me);
  topology_ensure_records(n);
  VertexTopologyList& t = vertex_topology;
  const VertexLists::Appender append = t.polygon_lists.begin_build();

  const bool has_polygons = me != nullptr && me->mpoly != nullptr && me->mloop != nullptr;
  const int polygons = has_polygons ? std::max(me->totpoly, 0) : 0;
  const int totloop = has_polygons ? std::max(me->totloop, 0) : 0;
  const MPoly* mpoly = has_polygons ? me->mpoly : nullptr;
  const MLoop* mloop = has_polygons ? me->mloop : nullptr;
  const unsigned count = static_cast<unsigned>(n);

  // One pass lists every polygon's corners and enters it under each corner.
  resize_reserve(polygons, poly_vertex_lists);
  std::vector<int>* const corner_lists = poly_vertex_lists.data();
  for (int p = 0; p < polygons; ++p) {
    const CornerRange r = polygon_corners(mpoly, totloop, p);
    std::vector<int>& list = corner_lists[p];
    if (list.size() != at(r.count)) list.resize(at(r.count));
    int* const corners = list.data();
    const MLoop* loop = mloop + r.start;
    if (r.count == 4) {
      // Quads, the common polygon, without a loop. The corners are read
      // before any append, whose byte stores could alias them.
      const int a = loop[0].v;
      const int b = loop[1].v;
      const int c = loop[2].v;
      const int d = loop[3].v;
      corners[0] = a;
      corners[1] = b;
      corners[2] = c;
      corners[3] = d;
      if (static_cast<unsigned>(a) < count) append(a, p);
      if (static_cast<unsigned>(b) < count) append(b, p);
      if (static_cast<unsigned>(c) < count) append(c, p);
      if (static_cast<unsigned>(d) < count) append(d, p);
      continue;
    }
    for (int i = 0; i < r.count; ++i) {
      const int v = loop[i].v;
      corners[i] = v;
      if (static_cast<unsigned>(v) < count) append(v, p);
    }
  }
  poly_vertex_lists_note_filled(me, PolyListLayout::polygons);
  ++t.polygon_build;

  if (edge_maps) edge_polygon_maps = EdgePolygonMaps{n, mpoly, mloop, polygons, totloop, t.polygon_build};
}

// ---- Edge maps --------------------------------------------------------------

namespace {

// Calls take(p, times) for each polygon p of a's map entry for b, in order.
template <class Take>
void edge_polygons_visit(int a, int b, Take take) {
  const EdgePolygonMaps& maps = edge_polygon_maps;
  const VertexTopologyList& t = vertex_topology;
  if (maps.count == 0 || maps.polygon_build != t.polygon_build || !t.valid(a) || !t.valid(b)) return;
  int previous = -1;
  for (const int p : t.polygons(a)) {
    if (p == previous || p < 0 || p >= maps.totpoly) continue;
    previous = p;
    const CornerRange r = polygon_corners(maps.mpoly, maps.totloop, p);
    const MLoop* loop = maps.mloop + r.start;
    // A corner pair enters its polygon under both (x, y) and (y, x).
    auto times_of = [a, b](int x, int y) { return int{x == a && y == b} + int{y == a && x == b}; };
    int times = 0;
    for (int i = 1; i < r.count; ++i) times += times_of(loop[i - 1].v, loop[i].v);
    if (r.count >= 2) times += times_of(loop[0].v, loop[r.count - 1].v);
    if (times > 0 && !take(p, times)) return;
  }
}

}  // namespace

bool edge_polygon_list(int a, int b, std::vector<int>& r_polygons) {
  r_polygons.clear();
  edge_polygons_visit(a, b, [&r_polygons](int p, int times) {
    r_polygons.insert(r_polygons.end(), at(times), p);
    return true;
  });
  return !r_polygons.empty();
}

int edge_first_polygon(int a, int b) {
  int first = -1;
  edge_polygons_visit(a, b, [&first](int p, int) {
    first = p;
    return false;
  });
  return first;
}

// ---- Selection groups -------------------------------------------------------

std::vector<std::vector<int>>& group_selected_vertices(Object* ob) {
  std::vector<std::vector<int>>& groups = selected_vertex_groups;
  // The groups' lists go to the spare ones with their storage (a few: a
  // selection of many groups is of small ones).
  for (std::vector<int>& g : groups) {
    if (spare_groups.size() == spare_groups_max) break;
    g.clear();
    spare_groups.push_back(std::move(g));
  }
  groups.clear();
  build_vertex_adjacency(ob);
  const Mesh* me = topology_mesh(ob);
  const int n = vertex_topology.count;
  if (me == nullptr || me->mvert == nullptr || n == 0) return groups;

  // The state is 0 for every vertex between calls: only the selected ones
  // are marked, and put back afterwards.
  if (selection_state.size() != at(n)) selection_state.assign(at(n), state_unselected);
  selected_scratch.clear();
  const MVert* const verts = me->mvert;
  for (int v = 0; v < n; ++v) {
    if ((verts[v].flag & SELECT) != 0) selected_scratch.push_back(v);
  }
  for (const int v : selected_scratch) selection_state[at(v)] = state_waiting;

  // Breadth first from each waiting vertex in index order; the group itself
  // is the queue, so its order is the order of the frontiers.
  for (const int seed : selected_scratch) {
    if (selection_state[at(seed)] != state_waiting) continue;
    selection_state[at(seed)] = state_grouped;
    if (spare_groups.empty()) {
      groups.emplace_back();
    } else {
      groups.push_back(std::move(spare_groups.back()));
      spare_groups.pop_back();
    }
    std::vector<int>& group = groups.back();
    group.push_back(seed);
    for (std::size_t head = 0; head < group.size(); ++head) {
      for (const int b : vertex_topology.neighbours(group[head])) {
        if (selection_state[at(b)] != state_waiting) continue;
        selection_state[at(b)] = state_grouped;
        group.push_back(b);
      }
    }
  }
  for (const int v : selected_scratch) selection_state[at(v)] = state_unselected;
  return groups;
}

// ---- Ordering ---------------------------------------------------------------

void order_selected_vertices_by_scan(std::vector<int>& group, std::vector<int>& out, bool forward) {
  if (group.size() < 2) return;
  const VertexTopologyList& t = vertex_topology;
  // The index in group of its first element that neighbours c, or -1.
  auto first_neighbour = [&](int c) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (t.has_neighbour(c, group[i])) return static_cast<int>(i);
    }
    return -1;
  };
  const int start = group[0];
  erase_unordered(0, group);
  const int second_at = first_neighbour(start);
  if (second_at < 0) {
    print_no_second_vertex(start);
    return;
  }
  const int second = group[at(second_at)];
  erase_unordered(second_at, group);

  auto walk = [&](int c) {
    std::vector<int> steps{c};
    for (int i = first_neighbour(c); i >= 0; i = first_neighbour(c)) {
      c = group[at(i)];
      steps.push_back(c);
      erase_unordered(i, group);
    }
    return steps;
  };
  const std::vector<int> walk_a = walk(start);
  const std::vector<int> walk_b = walk(second);
  write_chain(walk_a, walk_b, forward, out);
}

void order_selected_vertices(std::vector<int>& group, std::vector<int>& out, bool forward) {
  if (group.size() < 2) return;
  const VertexTopologyList& t = vertex_topology;
  std::vector<int>& pos = group_positions;
  if (pos.size() != at(t.count)) pos.assign(at(t.count), -1);
  // The neighbour lists and the record count as locals: the walks' stores
  // into the positions would otherwise reload them at every step.
  const VertexListsView neighbour_view = t.neighbour_lists.view();
  const unsigned record_count = static_cast<unsigned>(t.count);
  auto valid = [record_count](int v) { return static_cast<unsigned>(v) < record_count; };

  // "The first element of the group, in its current order, that neighbours
  // c" is the neighbour of c with the lowest position: the positions turn
  // the scan of the group into a look at c's few neighbours.
  for (std::size_t i = 0; i < group.size(); ++i) {
    const int v = group[i];
    if (!valid(v)) continue;
    if (pos[at(v)] >= 0) {
      // A repeated vertex has two positions: take the scan.
      for (std::size_t j = 0; j < i; ++j) {
        if (valid(group[j])) pos[at(group[j])] = -1;
      }
      order_selected_vertices_by_scan(group, out, forward);
      return;
    }
    pos[at(v)] = static_cast<int>(i);
  }
  auto remove_at = [&](int i) {
    const int v = group[at(i)];
    if (valid(v)) pos[at(v)] = -1;
    const int last = static_cast<int>(group.size()) - 1;
    if (i != last) {
      group[at(i)] = group[at(last)];
      if (valid(group[at(i)])) pos[at(group[at(i)])] = i;
    }
    group.pop_back();
  };
  auto first_neighbour = [&](int c) {
    // Unsigned, a vertex outside the group (-1) lies past every position.
    unsigned best = UINT_MAX;
    if (!valid(c)) return -1;
    int* const positions = pos.data();
    for (const int b : neighbour_view.list(c)) best = std::min(best, static_cast<unsigned>(positions[at(b)]));
    return static_cast<int>(best);
  };
  auto release_rest = [&] {
    for (const int v : group) {
      if (valid(v)) pos[at(v)] = -1;
    }
  };

  const int start = group[0];
  remove_at(0);
  const int second_at = first_neighbour(start);
  if (second_at < 0) {
    release_rest();
    print_no_second_vertex(start);
    return;
  }
  const int second = group[at(second_at)];
  remove_at(second_at);

  // The walk runs on plain pointers (as first_neighbour and remove_at
  // do through the vectors): every store would reload the vectors' starts.
  auto walk = [&](int c, std::vector<int>& r_steps) {
    r_steps.clear();
    r_steps.resize(group.size() + 1);
    int* const steps = r_steps.data();
    int* const members = group.data();
    int* const positions = pos.data();
    std::size_t taken = 0;
    std::size_t left = group.size();
    steps[taken++] = c;
    for (;;) {
      unsigned best = UINT_MAX;
      if (valid(c)) {
        for (const int b : neighbour_view.list(c)) best = std::min(best, static_cast<unsigned>(positions[at(b)]));
      }
      const int i = static_cast<int>(best);
      if (i < 0) break;
      c = members[at(i)];
      steps[taken++] = c;
      // remove_at(i): c holds position i, so it is a valid vertex.
      positions[at(c)] = -1;
      const std::size_t last = left - 1;
      if (at(i) != last) {
        const int moved = members[last];
        members[at(i)] = moved;
        if (valid(moved)) positions[at(moved)] = i;
      }
      left = last;
    }
    group.resize(left);
    r_steps.resize(taken);
  };
  walk(start, walk_a_steps);
  walk(second, walk_b_steps);
  release_rest();
  write_chain(walk_a_steps, walk_b_steps, forward, out);
}
