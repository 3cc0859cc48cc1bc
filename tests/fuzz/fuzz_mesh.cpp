// The mesh of a fuzz file: its shape, the modifiers that make it awkward,
// the records laid out from it, the selection, shape keys, UVs and weights.
#include "tests/fuzz/fuzz_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace fuzz {

namespace L = th::layout;
using th::Co;

namespace {

// ---- Shapes ------------------------------------------------------------------------

struct Shape {
  // Corner and edge indices elsewhere in the shape point into this array. Later steps only append
  // to it, so an index stays valid once it is handed out.
  std::vector<Co> verts;
  std::vector<std::vector<int>> polys;
  std::vector<std::array<int, 2>> loose;
  // select() takes the grid's own paths only when nx is above 0. With -1, its mode 3 marks
  // nothing.
  int nx = -1;  // grid columns of quads, when the first vertices form a grid
  int ny = -1;
};

Shape from_desc(const th::MeshDesc& d, int nx = -1, int ny = -1) {
  return Shape{d.verts, d.polys, d.loose_edges, nx, ny};
}

// base is read before b's vertices go in, so it is the index b's first vertex gets: with 6
// vertices in a, corner 0 of b becomes 6. Polygons are copied before renumbering because b is
// const. The vertices of a stay first, which keeps its nx and ny true.
void append(Shape& a, const Shape& b, const Co& shift) {
  const int base = static_cast<int>(a.verts.size());
  for (const Co& c : b.verts) a.verts.push_back({c[0] + shift[0], c[1] + shift[1], c[2] + shift[2]});
  for (std::vector<int> p : b.polys) {
    for (int& v : p) v += base;
    a.polys.push_back(p);
  }
  for (auto e : b.loose) a.loose.push_back({e[0] + base, e[1] + base});
}

Shape make_shape(FuzzedDataProvider& in, Stream& rnd) {
  switch (in.ConsumeIntegralInRange(0, 8)) {
    case 0: {
      const int nx = in.ConsumeIntegralInRange(1, 10), ny = in.ConsumeIntegralInRange(1, 10);
      return from_desc(th::grid_desc(nx, ny), nx, ny);
    }
    case 1: {
      const int n = in.ConsumeIntegralInRange(1, 16);
      return from_desc(th::strip_desc(n), n, 1);
    }
    case 2: {
      const int n = in.ConsumeIntegralInRange(3, 16);
      const bool closed = in.ConsumeBool();
      return from_desc(th::fan_desc(n, 2.0f, closed));
    }
    case 3: {
      // A patch with holes: quads of a grid left out, the vertices kept.
      const int nx = in.ConsumeIntegralInRange(2, 10), ny = in.ConsumeIntegralInRange(2, 10);
      // A percentage per quad, so a small patch can lose all its quads. Code that picks a polygon
      // has to test for an empty list first.
      const int holes = in.ConsumeIntegralInRange(1, 40);
      Shape s = from_desc(th::grid_desc(nx, ny), nx, ny);
      std::vector<std::vector<int>> kept;
      for (std::size_t p = 0; p < s.polys.size(); ++p) {
        if (!rnd.chance(holes)) kept.push_back(s.polys[p]);
      }
      s.polys = kept;
      return s;
    }
    case 4:
      return from_desc(th::ngon_desc(in.ConsumeIntegralInRange(3, 12), 3.0f));
    case 5: {
      const int n = in.ConsumeIntegralInRange(2, 16);
      std::vector<Co> pts;
      for (int i = 0; i < n; ++i) pts.push_back({float(i), std::sin(0.7f * float(i)), 0.0f});
      // The bool is read before n is tested, so the input is consumed alike for any n. Two points
      // are never closed, since the closing edge would join the same pair again.
      return from_desc(th::chain_desc(pts, in.ConsumeBool() && n > 2));
    }
    case 6: {
      // A grid with another shape beside it (or touching it).
      const int nx = in.ConsumeIntegralInRange(1, 8), ny = in.ConsumeIntegralInRange(1, 8);
      Shape s = from_desc(th::grid_desc(nx, ny), nx, ny);
      // Vertices of the two shapes that land on the same place stay separate, because append()
      // does not weld them.
      const Co shift = {float(nx) + (in.ConsumeBool() ? 0.0f : 2.0f), 0.0f, 0.0f};
      switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
          append(s, from_desc(th::ngon_desc(in.ConsumeIntegralInRange(3, 9))), shift);
          break;
        case 1:
          append(s, from_desc(th::fan_desc(in.ConsumeIntegralInRange(3, 9))), shift);
          break;
        default: {
          // Both sizes are read in statements of their own. Inside one call's argument list the
          // order of the two reads would be unspecified, and the same input could build different
          // grids.
          const int gx = in.ConsumeIntegralInRange(1, 5);
          const int gy = in.ConsumeIntegralInRange(1, 5);
          append(s, from_desc(th::grid_desc(gx, gy)), shift);
          break;
        }
      }
      return s;
    }
    case 7: {
      // Quads split into triangles along one diagonal or the other.
      const int nx = in.ConsumeIntegralInRange(1, 8), ny = in.ConsumeIntegralInRange(1, 8);
      Shape s = from_desc(th::grid_desc(nx, ny), nx, ny);
      std::vector<std::vector<int>> tris;
      for (const std::vector<int>& q : s.polys) {
        // Quad 0 1 2 3 becomes 0 1 2 and 0 2 3, or 0 1 3 and 1 2 3. Both splits keep the quad's
        // winding, and no vertex is touched, so nx and ny still hold.
        if (rnd.chance(50)) {
          tris.push_back({q[0], q[1], q[2]});
          tris.push_back({q[0], q[2], q[3]});
        } else {
          tris.push_back({q[0], q[1], q[3]});
          tris.push_back({q[1], q[2], q[3]});
        }
      }
      s.polys = tris;
      return s;
    }
    default:
      // Of the modifiers, only the isolated vertices (bit value 8) can still give this shape any
      // vertices. Otherwise the counts stay 0 through the rest of the build.
      return Shape{};  // no vertices at all
  }
}

// One input byte switches the modifiers, a bit for each. Their order matters: loose edges can
// reach the copies and isolated vertices added before them, and the noise can pull duplicates and
// flattened faces apart again.
void modify_shape(FuzzedDataProvider& in, Stream& rnd, Shape& s) {
  const std::uint8_t mods = in.ConsumeIntegral<std::uint8_t>();
  const int nv = static_cast<int>(s.verts.size());
  if ((mods & 1) != 0 && nv > 0) {
    // Duplicated vertices: copies at the same place, some corners moved onto them.
    const int k = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < k; ++i) {
      // Drawn from the nv vertices present at the start, so a copy is not itself chosen for
      // copying.
      const int v = rnd.below(nv);
      const int copy = static_cast<int>(s.verts.size());
      s.verts.push_back(s.verts[static_cast<std::size_t>(v)]);
      for (std::vector<int>& p : s.polys) {
        if (!rnd.chance(50)) continue;
        for (int& c : p) {
          // The search keeps copy from entering a polygon twice. With v = 4 and copy = 9, polygon
          // 0 1 4 3 becomes 0 1 9 3, while a neighbour that is passed over keeps 4, and the two no
          // longer share that vertex.
          if (c == v && std::find(p.begin(), p.end(), copy) == p.end()) c = copy;
        }
      }
    }
  }
  if ((mods & 4) != 0 && !s.polys.empty()) {
    // Zero-area faces: every corner on the first one's place, or on a line.
    const int k = in.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < k; ++i) {
      const std::vector<int>& p = s.polys[static_cast<std::size_t>(rnd.below(int(s.polys.size())))];
      // Taken by value, as the place all other corners are set from. On a line, corner c lands c
      // units along x: from x = 2 the next corners go to 3, 4 and 5. The vertices are shared, so
      // neighbouring faces are deformed too.
      const Co a = s.verts[static_cast<std::size_t>(p[0])];
      const bool line = rnd.chance(50);
      for (std::size_t c = 1; c < p.size(); ++c) {
        Co& v = s.verts[static_cast<std::size_t>(p[c])];
        v = line ? Co{a[0] + float(c), a[1], a[2]} : a;
      }
    }
  }
  if ((mods & 8) != 0) {
    const int k = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < k; ++i) s.verts.push_back({rnd.sym() * 5.0f, rnd.sym() * 5.0f, rnd.sym()});
  }
  // Counted again so that loose edges can also end at the copies and isolated vertices added
  // above.
  const int nv2 = static_cast<int>(s.verts.size());
  if ((mods & 16) != 0 && nv2 > 1) {
    const int k = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < k; ++i) {
      const int a = rnd.below(nv2), b = rnd.below(nv2);
      // A draw of the same vertex twice is dropped, so fewer than k edges may come out. A pair
      // that is already a polygon's edge is merged later in derive_edges().
      if (a != b) s.loose.push_back({a, b});
    }
  }
  if ((mods & 32) != 0) {
    const float amp = float(in.ConsumeIntegralInRange(1, 16)) / 8.0f;
    for (Co& c : s.verts) c[2] += rnd.sym() * amp;
  }
  if ((mods & 64) != 0) {
    const float amp = float(in.ConsumeIntegralInRange(1, 16)) / 32.0f;
    for (Co& c : s.verts) {
      for (float& x : c) x += rnd.sym() * amp;
    }
  }
  if ((mods & 128) != 0) {
    static constexpr float scales[] = {1e-3f, 0.05f, 0.5f, 3.0f, 25.0f, 400.0f};
    // Scaling runs last and so scales the noise as well. The largest factor takes a coordinate of
    // 10 to 4000, within the bound stated in fuzz_file.h.
    const float f = scales[in.ConsumeIntegralInRange(0, 5)];
    for (Co& c : s.verts) {
      for (float& x : c) x *= f;
    }
  }
}

// ---- Mesh records ---------------------------------------------------------------------

// Edges in order of first appearance over the polygons, the loose ones, then
// duplicates of some of them (the host's validation would merge them; files
// still carry them).
std::vector<std::array<int, 2>> derive_edges(const Shape& s, int duplicates, Stream& rnd) {
  std::vector<std::array<int, 2>> edges;
  std::set<std::pair<int, int>> seen;
  auto add = [&](int a, int b) {
    // A polygon with the same corner twice in a row would give an edge from a vertex to itself.
    if (a == b) return;
    // The sorted pair is only the key for the lookup; the stored edge keeps the direction met
    // first. After 2-5, a later 5-2 adds nothing.
    if (seen.insert(std::minmax(a, b)).second) edges.push_back({a, b});
  };
  for (const std::vector<int>& p : s.polys) {
    for (std::size_t j = 0; j < p.size(); ++j) add(p[j], p[(j + 1) % p.size()]);
  }
  for (auto e : s.loose) add(e[0], e[1]);
  // Fixed before duplicates are added, so each duplicate repeats one of the unique edges. The same
  // edge may be picked more than once, and about half the duplicates have their ends swapped.
  const std::size_t n = edges.size();
  for (int i = 0; i < duplicates && n > 0; ++i) {
    const auto e = edges[static_cast<std::size_t>(rnd.below(int(n)))];
    edges.push_back(rnd.chance(50) ? e : std::array<int, 2>{e[1], e[0]});
  }
  return edges;
}

// The arrays in heap blocks of exactly their size, no guards: a read past an
// array's end is the sanitizer's to catch.
th::MeshRecs lay_out_mesh(FuzzFile& f, const Shape& s, const std::vector<std::array<int, 2>>& edges) {
  th::MeshRecs m;
  m.mesh = f.host.make_id(L::kMeshSize, "ME", "FuzzMesh");
  m.mesh.set<int>(L::kID_us, 1);
  m.edges = edges;
  // The first edge between a loop's vertices (edge 0 for a polygon corner
  // repeated, which has none).
  std::vector<int> loop_edges;
  // One entry per polygon corner, in polygon order. The modulo pairs the last corner with the
  // first to close the polygon.
  for (const std::vector<int>& poly : s.polys) {
    for (std::size_t j = 0; j < poly.size(); ++j) {
      loop_edges.push_back(std::max(0, m.edge_index(poly[j], poly[(j + 1) % poly.size()])));
    }
  }
  th::write_mesh_arrays(m, s.verts, s.polys, loop_edges,
                        [&](std::size_t count, std::size_t elem_size) { return f.exact_array(count, elem_size); });
  return m;
}

// ---- Selection ----------------------------------------------------------------------------

// A walk of up to length vertices along edges from a random vertex.
std::vector<int> random_walk(Stream& rnd, const std::vector<std::vector<int>>& adj, int length) {
  std::vector<int> chain;
  // A mesh without vertices has no start to draw, and indexing adj would read out of range.
  if (adj.empty()) return chain;
  int v = rnd.below(int(adj.size()));
  std::set<int> used;
  for (int i = 0; i < length; ++i) {
    chain.push_back(v);
    used.insert(v);
    std::vector<int> next;
    // Visited vertices are left out, so the walk never crosses itself and ends early at a dead
    // end. A neighbour joined by duplicated edges is listed twice and is twice as likely to be
    // taken.
    for (int w : adj[std::size_t(v)]) {
      if (used.count(w) == 0) next.push_back(w);
    }
    if (next.empty()) break;
    v = next[std::size_t(rnd.below(int(next.size())))];
  }
  return chain;
}

// Needs f.mesh and f.edges filled in. Mode 0 selects nothing, 1 scatters vertices by density, 2
// marks several walks, 3 follows the grid, 4 takes all vertices and 5 marks one longer walk.
void select(FuzzedDataProvider& in, Stream& rnd, const Shape& s, FuzzFile& f) {
  const int nv = f.mesh.totvert;
  std::vector<char> vsel(std::size_t(nv), 0);
  std::vector<std::vector<int>> adj(static_cast<std::size_t>(nv));
  for (auto e : f.edges) {
    adj[std::size_t(e[0])].push_back(e[1]);
    adj[std::size_t(e[1])].push_back(e[0]);
  }
  auto mark = [&](const std::vector<int>& vs) {
    for (int v : vs) {
      // Indices outside the mesh are dropped here, so callers need not check theirs.
      if (v >= 0 && v < nv) vsel[std::size_t(v)] = 1;
    }
  };
  const int mode = in.ConsumeIntegralInRange(0, 5);
  if (mode == 1) {
    const int density = in.ConsumeIntegralInRange(1, 100);
    for (char& c : vsel) c = rnd.chance(density) ? 1 : 0;
  } else if (mode == 2) {
    const int chains = in.ConsumeIntegralInRange(1, 5);
    for (int c = 0; c < chains; ++c) mark(random_walk(rnd, adj, in.ConsumeIntegralInRange(1, 24)));
  } else if (mode == 3 && s.nx > 0) {
    // The grid's own paths: a row, a column, an L, or the outline of a patch
    // (two to four paths once split at its corners).
    const int nx = s.nx, ny = s.ny;
    // Draws from 0 to hi inclusive. A grid of nx quads has nx + 1 vertex columns, so col(nx) can
    // name the last one, while col(nx - 1) leaves room for an arm of at least one edge.
    auto col = [&](int hi) { return in.ConsumeIntegralInRange(0, hi); };
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        const int j = col(ny), i0 = col(nx), i1 = col(nx);
        mark(th::grid_row(nx, j, i0, i1));
        break;
      }
      case 1: {
        const int i = col(nx), j0 = col(ny), j1 = col(ny);
        mark(th::grid_column(nx, i, j0, j1));
        break;
      }
      case 2: {
        const int ci = col(nx - 1), cj = col(ny - 1);
        // ci is at most nx - 1, so the range is never empty: with nx = 4 and ci = 3 the arm is
        // exactly 1 long.
        const int arm_x = in.ConsumeIntegralInRange(1, nx - ci);
        const int arm_y = in.ConsumeIntegralInRange(1, ny - cj);
        mark(th::grid_l(nx, ci, cj, arm_x, arm_y));
        break;
      }
      default: {
        // k fits the shorter side, which keeps both offsets below at 0 or more. With nx = 5 and ny
        // = 3, a k of 3 leaves i0 from 0 to 2 and j0 at 0.
        const int k = in.ConsumeIntegralInRange(1, std::max(1, std::min(nx, ny)));
        const int i0 = col(nx - k), j0 = col(ny - k);
        mark(th::grid_patch_boundary(nx, i0, j0, k));
        break;
      }
    }
    if (in.ConsumeBool()) mark(random_walk(rnd, adj, in.ConsumeIntegralInRange(1, 8)));
  } else if (mode == 4) {
    std::fill(vsel.begin(), vsel.end(), 1);
  } else if (mode == 5) {
    mark(random_walk(rnd, adj, in.ConsumeIntegralInRange(2, 40)));
  }
  // Other flag bits (hidden, tags) beside SELECT now and then.
  const bool other_bits = in.ConsumeBool();
  for (int v = 0; v < nv; ++v) {
    char flag = vsel[std::size_t(v)] ? char(L::kSELECT) : char(0);
    if (other_bits && rnd.chance(20)) flag = char(flag | 0x10 | 0x02);
    f.mesh.vert(v).set<char>(L::kMVert_flag, flag);
    // The list comes out in ascending order with each vertex once, whatever order the paths marked
    // them in.
    if (vsel[std::size_t(v)]) f.selected.push_back(v);
  }
  const int edge_mode = in.ConsumeIntegralInRange(0, 2);
  for (int e = 0; e < f.mesh.totedge; ++e) {
    const auto ed = f.edges[std::size_t(e)];
    const bool both = vsel[std::size_t(ed[0])] && vsel[std::size_t(ed[1])];
    // Mode 0 selects just the edges with both ends selected, mode 1 about 70% of those, and mode 2
    // picks edges without regard to the vertices, so the two selections can disagree.
    bool sel = edge_mode == 0 ? both : edge_mode == 1 ? (both && rnd.chance(70)) : rnd.chance(30);
    f.mesh.edge(e).set<short>(L::kMEdge_flag, sel ? short(L::kSELECT) : short(0));
  }
}

// A key block holding co (totelem its size) appended to the mesh's Key, as
// th::add_shape_key lays it out, its data a block of exactly that size.
void add_key(FuzzFile& f, const std::vector<Co>& co) {
  th::MeshRecs& m = f.mesh;
  if (!m.key) {
    m.key = f.host.make_id(L::kKeySize, "KE", "Key");
    m.key.set_ptr(L::kKey_refkey, nullptr);
    m.key.clear_list(L::kKey_block);
    m.mesh.set_ptr(L::kMesh_key, m.key);
  }
  th::Rec block = f.host.alloc(L::kKeyBlockSize);
  th::Rec data = f.exact_array(co.size(), 3 * sizeof(float));
  for (std::size_t i = 0; i < co.size(); ++i) data.set_floats(i * 12, co[i].data(), 3);
  block.set<int>(L::kKeyBlock_totelem, static_cast<int>(co.size()));
  block.set_ptr(L::kKeyBlock_data, data);
  th::Host::list_append(m.key, L::kKey_block, block);
  // Tested before the block is pushed, so only the first block becomes the reference key.
  if (m.key_blocks.empty()) m.key.set_ptr(L::kKey_refkey, block);
  m.key_blocks.push_back(block);
  m.key_data.push_back(data);
}

void add_keys(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f, short& r_shapenr) {
  const int blocks = in.ConsumeIntegralInRange(0, 3);
  r_shapenr = 0;
  if (blocks == 0 || !f.has_data) return;
  const int nv = f.mesh.totvert;
  for (int b = 0; b < blocks; ++b) {
    int n = nv;
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 1:
        // With 9 vertices the shorter block holds 0 to 8 entries and the longer one below 10 to
        // 12.
        n = nv > 0 ? rnd.below(nv) : 0;  // shorter than the mesh
        break;
      case 2:
        n = nv + 1 + rnd.below(3);  // longer
        break;
      default:
        break;
    }
    std::vector<Co> co(static_cast<std::size_t>(n));
    // The first block repeats the mesh's positions exactly; later ones move each coordinate by up
    // to half a unit.
    const float amp = b == 0 ? 0.0f : 0.5f;
    for (int i = 0; i < n; ++i) {
      // Entries past the mesh's last vertex have no position to start from and use the origin.
      const Co base = i < nv ? f.mesh.co(i) : Co{0, 0, 0};
      co[std::size_t(i)] = {base[0] + rnd.sym() * amp, base[1] + rnd.sym() * amp, base[2] + rnd.sym() * amp};
    }
    add_key(f, co);
    f.key_totelem.push_back(n);
  }
  // Object.shapenr counts from 1, so with 2 blocks a value of 1 or 2 names a block, while 0 and 3
  // name none.
  r_shapenr = short(in.ConsumeIntegralInRange(0, blocks + 1));
}

void add_extras(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f) {
  if (!f.has_data) return;
  if (in.ConsumeBool() && f.mesh.totloop > 0) th::add_uv_layer(f.host, f.mesh, {}, rnd.below(100));
  if (in.ConsumeBool() && f.mesh.totvert > 0) {
    std::vector<std::vector<std::pair<int, float>>> w(std::size_t(f.mesh.totvert));
    for (auto& list : w) {
      // Zero to two weights per vertex in groups 0 to 3; the same group can come up twice for one
      // vertex.
      const int k = rnd.below(3);
      for (int i = 0; i < k; ++i) list.push_back({rnd.below(4), rnd.unit()});
    }
    th::add_deform_verts(f.host, f.mesh, w);
  }
}

}  // namespace

// The steps build on each other: edges come from the final shape, the records from both, and the
// selection and keys are written into those records. Changing the order of the reads changes what
// a stored input describes.
short build_mesh(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f) {
  Shape s = make_shape(in, rnd);
  modify_shape(in, rnd, s);
  const int duplicates = in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 4) : 0;
  f.edges = derive_edges(s, duplicates, rnd);
  f.polys = s.polys;
  f.mesh = lay_out_mesh(f, s, f.edges);
  // False for one value in 32. The mesh is still laid out and f.selected filled, but add_keys()
  // and add_extras() then add nothing.
  f.has_data = in.ConsumeIntegralInRange(0, 31) != 0;
  select(in, rnd, s, f);
  short shapenr = 0;
  add_keys(in, rnd, f, shapenr);
  add_extras(in, rnd, f);
  return shapenr;
}

}  // namespace fuzz
