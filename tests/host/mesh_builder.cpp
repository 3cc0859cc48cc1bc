/*
 * Generates simple test geometry and writes it into raw mesh records at the host's layout offsets.
 * The shape functions return plain vertex, polygon and loose-edge lists; make_mesh derives the
 * edge table from them, and write_mesh_arrays fills the arrays and links them to the mesh. Arrays
 * taken through alloc_array end in a guard strip that guards_intact checks after the code under
 * test has run. UVs, weights and shape keys are added to a finished mesh because they depend on
 * its totals. The selection helpers flag vertices, edges and faces by index, and the grid path
 * helpers supply vertex lists for them.
 */
#include "tests/host/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace th {

namespace L = layout;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

Rec element(const Rec& array, std::size_t elem_size, int i) {
  // The whole element has to fit: in an array of 60 bytes with 20-byte elements, index 2 ends at
  // 60 and passes, while index 3 would end at 80 and throws.
  if (!array || i < 0 || static_cast<std::size_t>(i + 1) * elem_size > array.size) {
    throw std::out_of_range("test host: element outside its array");
  }
  return Rec{array.p + static_cast<std::size_t>(i) * elem_size, elem_size};
}

Co circle_point(int k, int n, float radius) {
  // Point 0 lies on the positive x axis and the points run towards positive y. k = n would land on
  // point 0 again, so callers stop at n - 1.
  const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(n);
  return Co{radius * std::cos(a), radius * std::sin(a), 0.0f};
}

}  // namespace

// [SECTION] Shapes

MeshDesc grid_desc(int nx, int ny, float step) {
  // Vertices go row by row with x running fastest, (nx + 1) * (ny + 1) in all, and grid_vertex has
  // to number them the same way. A 2 by 1 grid has 6 vertices and 2 quads.
  MeshDesc d;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      d.verts.push_back(Co{static_cast<float>(i) * step, static_cast<float>(j) * step, 0});
    }
  }
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // With a positive step the corners run counter-clockwise seen from positive z.
      d.polys.push_back({grid_vertex(nx, i, j), grid_vertex(nx, i + 1, j), grid_vertex(nx, i + 1, j + 1),
                         grid_vertex(nx, i, j + 1)});
    }
  }
  return d;
}

MeshDesc strip_desc(int n, float step) { return grid_desc(n, 1, step); }

// Vertex 0 is the hub and 1 to n form the rim. For n = 4 the triangles are 0-1-2, 0-2-3 and 0-3-4,
// and closing adds 0-4-1. The rim is spread over the full circle even when the fan stays open.
MeshDesc fan_desc(int n, float radius, bool closed) {
  MeshDesc d;
  d.verts.push_back(Co{0, 0, 0});
  for (int k = 0; k < n; ++k) d.verts.push_back(circle_point(k, n, radius));
  for (int k = 1; k < n; ++k) d.polys.push_back({0, k, k + 1});
  // With n = 2 the closing triangle would be 0-2-1, the one existing triangle over again in
  // reverse.
  if (closed && n >= 3) d.polys.push_back({0, n, 1});
  return d;
}

MeshDesc ngon_desc(int n, float radius) {
  MeshDesc d;
  std::vector<int> corners;
  for (int k = 0; k < n; ++k) {
    d.verts.push_back(circle_point(k, n, radius));
    corners.push_back(k);
  }
  d.polys.push_back(corners);
  return d;
}

MeshDesc chain_desc(const std::vector<Co>& points, bool closed) {
  MeshDesc d;
  d.verts = points;
  const int n = static_cast<int>(points.size());
  // Written as k + 1 < n so that no points or a single point give no edges.
  for (int k = 0; k + 1 < n; ++k) d.loose_edges.push_back({k, k + 1});
  // Two points are already joined by edge 0-1; closing them would only add the same edge
  // backwards.
  if (closed && n >= 3) d.loose_edges.push_back({n - 1, 0});
  return d;
}

MeshDesc join_desc(MeshDesc a, const MeshDesc& b) {
  // Taken before b's vertices are appended, since it is the index b's vertex 0 receives. If a has
  // 4 vertices, b's polygon 0-1-2 becomes 4-5-6. Vertices at equal positions are not merged.
  const int shift = static_cast<int>(a.verts.size());
  a.verts.insert(a.verts.end(), b.verts.begin(), b.verts.end());
  for (std::vector<int> poly : b.polys) {
    for (int& v : poly) v += shift;
    a.polys.push_back(poly);
  }
  for (const std::array<int, 2>& e : b.loose_edges) a.loose_edges.push_back({e[0] + shift, e[1] + shift});
  return a;
}

std::vector<Co> moved_positions(const MeshDesc& desc, const Co& d, int count) {
  // A negative count means all vertices. One above the vertex count is cut off by the loop below,
  // so the result can be shorter than asked.
  const std::size_t n = count < 0 ? desc.verts.size() : static_cast<std::size_t>(count);
  std::vector<Co> out;
  for (std::size_t i = 0; i < n && i < desc.verts.size(); ++i) {
    out.push_back(Co{desc.verts[i][0] + d[0], desc.verts[i][1] + d[1], desc.verts[i][2] + d[2]});
  }
  return out;
}

// [SECTION] Mesh records

Rec MeshRecs::vert(int i) const { return element(mvert, L::kMVertSize, i); }
Rec MeshRecs::edge(int i) const { return element(medge, L::kMEdgeSize, i); }
Rec MeshRecs::poly(int i) const { return element(mpoly, L::kMPolySize, i); }
Rec MeshRecs::loop(int i) const { return element(mloop, L::kMLoopSize, i); }
Rec MeshRecs::loop_uv(int i) const { return element(mloopuv, L::kMLoopUVSize, i); }
Rec MeshRecs::deform_vert(int i) const { return element(dvert, L::kMDeformVertSize, i); }

// Matches either direction by a linear search of the edges table, not of the edge records, so
// changes made to the records do not affect it. Returns -1 if the pair is not joined.
int MeshRecs::edge_index(int a, int b) const {
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if ((edges[e][0] == a && edges[e][1] == b) || (edges[e][0] == b && edges[e][1] == a)) {
      return static_cast<int>(e);
    }
  }
  return -1;
}

Co MeshRecs::co(int i) const {
  std::vector<float> f = vert(i).get_floats(L::kMVert_co, 3);
  return Co{f[0], f[1], f[2]};
}

Co MeshRecs::key_co(int block, int i) const {
  std::vector<float> f =
      key_data.at(static_cast<std::size_t>(block)).get_floats(static_cast<std::size_t>(i) * 12, 3);
  return Co{f[0], f[1], f[2]};
}

bool MeshRecs::guards_intact() const {
  for (const Rec& g : guards) {
    if (!g.bytes_are(0, g.size, kGuardByte)) return false;
  }
  return true;
}

// Allocates the elements with a guard strip directly behind them. The returned Rec ends before the
// strip, so element() refuses an index that would reach into it, while code writing past the end
// through the raw pointer changes guard bytes.
Rec alloc_array(Host& host, MeshRecs& mesh, std::size_t count, std::size_t elem_size) {
  // An empty array gets neither a block nor a guard.
  if (count == 0) return Rec{};
  const std::size_t size = count * elem_size;
  Rec block = host.alloc(size + kGuardBytes);
  Rec guard{block.p + size, kGuardBytes};
  std::memset(guard.p, static_cast<int>(kGuardByte), kGuardBytes);
  mesh.guards.push_back(guard);
  return Rec{block.p, size};
}

MeshRecs make_mesh(Host& host, const std::string& name, const MeshDesc& desc) {
  MeshRecs m;
  m.mesh = host.make_id(L::kMeshSize, "ME", name);

  // Edges in order of first appearance over the polygons, then loose ones.
  std::map<std::pair<int, int>, int> edge_of;
  auto edge_for = [&](int a, int b) {
    // The ordered pair makes 2-3 and 3-2 the same edge, while m.edges keeps the direction seen
    // first. For these arguments std::minmax returns references to a and b, so the key must not
    // outlive the call.
    auto key = std::minmax(a, b);
    // The index offered is the one the push below will fill; if the edge is known, the stored
    // index is kept.
    auto [it, is_new] = edge_of.try_emplace(key, static_cast<int>(m.edges.size()));
    if (is_new) m.edges.push_back({a, b});
    return it->second;
  };
  std::vector<int> loop_edges;
  for (const std::vector<int>& poly : desc.polys) {
    for (std::size_t j = 0; j < poly.size(); ++j) {
      // A corner's edge leads to the next corner, and the modulo joins the last to the first. For
      // quads 0-1-4-3 and 1-2-5-4 this gives 0, 1, 2, 3 and then 4, 5, 6, 1: the second quad
      // reuses edge 1-4, so there are 7 edges.
      loop_edges.push_back(edge_for(poly[j], poly[(j + 1) % poly.size()]));
    }
  }
  // A loose edge that a polygon already uses adds nothing; the returned index is not needed.
  for (const std::array<int, 2>& e : desc.loose_edges) edge_for(e[0], e[1]);

  write_mesh_arrays(m, desc.verts, desc.polys, loop_edges,
                    [&](std::size_t count, std::size_t elem_size) { return alloc_array(host, m, count, elem_size); });
  return m;
}

// Expects m.mesh and m.edges to be filled already, and loop_edges to hold one entry per polygon
// corner in polygon order. If it is shorter, loop() throws once the corners run past the array.
void write_mesh_arrays(MeshRecs& m, const std::vector<Co>& verts, const std::vector<std::vector<int>>& polys,
                       const std::vector<int>& loop_edges, const ArrayAlloc& alloc) {
  m.totvert = static_cast<int>(verts.size());
  m.totedge = static_cast<int>(m.edges.size());
  m.totpoly = static_cast<int>(polys.size());
  m.totloop = static_cast<int>(loop_edges.size());
  m.mvert = alloc(verts.size(), L::kMVertSize);
  m.medge = alloc(m.edges.size(), L::kMEdgeSize);
  m.mpoly = alloc(polys.size(), L::kMPolySize);
  m.mloop = alloc(loop_edges.size(), L::kMLoopSize);

  for (int i = 0; i < m.totvert; ++i) {
    m.vert(i).set_floats(L::kMVert_co, verts[static_cast<std::size_t>(i)].data(), 3);
    m.vert(i).set<char>(L::kMVert_flag, 0);
  }
  for (int e = 0; e < m.totedge; ++e) {
    m.edge(e).set<int>(L::kMEdge_v1, m.edges[static_cast<std::size_t>(e)][0]);
    m.edge(e).set<int>(L::kMEdge_v2, m.edges[static_cast<std::size_t>(e)][1]);
    m.edge(e).set<short>(L::kMEdge_flag, 0);
  }
  int loopstart = 0;
  for (int p = 0; p < m.totpoly; ++p) {
    const std::vector<int>& poly = polys[static_cast<std::size_t>(p)];
    m.poly(p).set<int>(L::kMPoly_loopstart, loopstart);
    m.poly(p).set<int>(L::kMPoly_totloop, static_cast<int>(poly.size()));
    m.poly(p).set<short>(L::kMPoly_mat_nr, 0);
    m.poly(p).set<char>(L::kMPoly_flag, 0);
    for (std::size_t j = 0; j < poly.size(); ++j) {
      const int l = loopstart + static_cast<int>(j);
      m.loop(l).set<int>(L::kMLoop_v, poly[j]);
      m.loop(l).set<int>(L::kMLoop_e, loop_edges[static_cast<std::size_t>(l)]);
    }
    // Polygons take consecutive runs of loops: sizes 4, 4 and 3 start at 0, 4 and 8.
    loopstart += static_cast<int>(poly.size());
  }

  const Rec& me = m.mesh;
  // This detaches any UVs, weights and shape keys from the mesh record, so those have to be added
  // after this call.
  for (std::size_t off : {L::kMesh_key, L::kMesh_mloopuv, L::kMesh_mface, L::kMesh_mtface, L::kMesh_tface,
                          L::kMesh_dvert, L::kMesh_mcol, L::kMesh_texcomesh}) {
    me.set_ptr(off, nullptr);
  }
  me.set_ptr(L::kMesh_mvert, m.mvert);
  me.set_ptr(L::kMesh_medge, m.medge);
  me.set_ptr(L::kMesh_mpoly, m.mpoly);
  me.set_ptr(L::kMesh_mloop, m.mloop);
  me.set<int>(L::kMesh_totvert, m.totvert);
  me.set<int>(L::kMesh_totedge, m.totedge);
  me.set<int>(L::kMesh_totface, 0);
  me.set<int>(L::kMesh_totselect, 0);
  me.set<int>(L::kMesh_totpoly, m.totpoly);
  me.set<int>(L::kMesh_totloop, m.totloop);
}

// [SECTION] Objects

Rec make_mesh_object(Host& host, const std::string& name, const Rec& data, short shapenr) {
  Rec ob = host.make_object(name, L::kOB_MESH);
  ob.set_ptr(L::kObject_data, data);
  ob.set<short>(L::kObject_shapenr, shapenr);
  return ob;
}

Rec make_mesh_object(Host& host, const std::string& name, const MeshRecs& mesh, short shapenr) {
  return make_mesh_object(host, name, mesh.mesh, shapenr);
}

void set_obmat(const Rec& ob, const std::array<float, 16>& m) {
  ob.set_floats(L::kObject_obmat, m.data(), 16);
}

void set_translation(const Rec& ob, const Co& t) {
  // Writes floats 12 to 14 of the matrix and leaves the other thirteen as they are.
  ob.set_floats(L::kObject_obmat + 12 * sizeof(float), t.data(), 3);
}

// [SECTION] UVs, deform weights and shape keys

void add_uv_layer(Host& host, MeshRecs& mesh, const std::vector<Uv>& uvs, int flag_base) {
  mesh.mloopuv = alloc_array(host, mesh, static_cast<std::size_t>(mesh.totloop), L::kMLoopUVSize);
  for (int l = 0; l < mesh.totloop; ++l) {
    Uv uv;
    // With no UVs given, each corner takes its vertex's x and y, so corners that share a vertex
    // get equal UVs. A list that is given needs an entry for each loop, or at() throws.
    if (uvs.empty()) {
      Co c = mesh.co(mesh.loop(l).get<int>(L::kMLoop_v));
      uv = Uv{c[0], c[1]};
    } else {
      uv = uvs.at(static_cast<std::size_t>(l));
    }
    mesh.loop_uv(l).set_floats(L::kMLoopUV_uv, uv.data(), 2);
    // Every record gets a different flag, so a test can tell which loop a record came from: base
    // 100 gives loop 3 the flag 103.
    mesh.loop_uv(l).set<int>(L::kMLoopUV_flag, flag_base + l);
  }
  mesh.mesh.set_ptr(L::kMesh_mloopuv, mesh.mloopuv);
}

void add_deform_verts(Host& host, MeshRecs& mesh,
                      const std::vector<std::vector<std::pair<int, float>>>& weights) {
  mesh.dvert = alloc_array(host, mesh, static_cast<std::size_t>(mesh.totvert), L::kMDeformVertSize);
  mesh.deform_weights.assign(static_cast<std::size_t>(mesh.totvert), Rec{});
  for (int i = 0; i < mesh.totvert; ++i) {
    // weights may be shorter than the vertex list; the remaining vertices get no weights, an empty
    // array and a totweight of 0.
    const std::size_t n =
        static_cast<std::size_t>(i) < weights.size() ? weights[static_cast<std::size_t>(i)].size() : 0;
    Rec dw = alloc_array(host, mesh, n, L::kMDeformWeightSize);
    for (std::size_t k = 0; k < n; ++k) {
      Rec w = element(dw, L::kMDeformWeightSize, static_cast<int>(k));
      w.set<int>(L::kMDeformWeight_def_nr, weights[static_cast<std::size_t>(i)][k].first);
      w.set<float>(L::kMDeformWeight_weight, weights[static_cast<std::size_t>(i)][k].second);
    }
    mesh.deform_weights[static_cast<std::size_t>(i)] = dw;
    mesh.deform_vert(i).set_ptr(L::kMDeformVert_dw, dw);
    mesh.deform_vert(i).set<int>(L::kMDeformVert_totweight, static_cast<int>(n));
  }
  mesh.mesh.set_ptr(L::kMesh_dvert, mesh.dvert);
}

Rec add_shape_key(Host& host, MeshRecs& mesh, const std::vector<Co>& co) {
  // The key data-block is made with the first shape only; later calls add blocks to the same one.
  if (!mesh.key) {
    mesh.key = host.make_id(L::kKeySize, "KE", "Key");
    mesh.key.set_ptr(L::kKey_refkey, nullptr);
    mesh.key.clear_list(L::kKey_block);
    mesh.mesh.set_ptr(L::kMesh_key, mesh.key);
  }
  Rec data = alloc_array(host, mesh, co.size(), 3 * sizeof(float));
  // 12 is the byte size of three floats, the same stride key_co uses to read them back.
  for (std::size_t i = 0; i < co.size(); ++i) data.set_floats(i * 12, co[i].data(), 3);
  return append_key_block(host, mesh.key, mesh.key_blocks, mesh.key_data, data, static_cast<int>(co.size()));
}

Rec append_key_block(Host& host, const Rec& key, std::vector<Rec>& blocks, std::vector<Rec>& block_data,
                     const Rec& data, int totelem) {
  Rec block = host.alloc(L::kKeyBlockSize);
  block.set<int>(L::kKeyBlock_totelem, totelem);
  block.set_ptr(L::kKeyBlock_data, data);
  Host::list_append(key, L::kKey_block, block);
  // Must be tested before the push below, as it makes the first block the reference. blocks
  // therefore has to be empty for a new key and hold its blocks for an existing one.
  if (blocks.empty()) key.set_ptr(L::kKey_refkey, block);
  blocks.push_back(block);
  // Kept in step with blocks, so one index finds a block in one list and its coordinates in the
  // other.
  block_data.push_back(data);
  return block;
}

// [SECTION] Selection

void select_verts(const MeshRecs& mesh, const std::vector<int>& verts) {
  for (int v : verts) {
    Rec r = mesh.vert(v);
    // The other flag bits are kept, and selecting a vertex twice changes nothing.
    r.set<char>(L::kMVert_flag, static_cast<char>(r.get<char>(L::kMVert_flag) | L::kSELECT));
  }
}

void select_chain(const MeshRecs& mesh, const std::vector<int>& chain, bool closed) {
  select_verts(mesh, chain);
  const std::size_t n = chain.size();
  // Four vertices have 3 links when open and 4 when closed. The test for 0 keeps the unsigned n -
  // 1 from wrapping round.
  const std::size_t links = closed ? n : (n == 0 ? 0 : n - 1);
  for (std::size_t k = 0; k < links; ++k) {
    const int e = mesh.edge_index(chain[k], chain[(k + 1) % n]);
    // By now the vertices and the earlier edges are already flagged, and they stay so when this
    // throws.
    if (e < 0) throw std::invalid_argument("test host: the chain steps along a missing edge");
    Rec r = mesh.edge(e);
    r.set<short>(L::kMEdge_flag, static_cast<short>(r.get<short>(L::kMEdge_flag) | L::kSELECT));
  }
}

// Covers vertices and edges only; face flags set by select_faces remain.
void clear_selection(const MeshRecs& mesh) {
  for (int i = 0; i < mesh.totvert; ++i) {
    Rec r = mesh.vert(i);
    r.set<char>(L::kMVert_flag, static_cast<char>(r.get<char>(L::kMVert_flag) & ~L::kSELECT));
  }
  for (int e = 0; e < mesh.totedge; ++e) {
    Rec r = mesh.edge(e);
    r.set<short>(L::kMEdge_flag, static_cast<short>(r.get<short>(L::kMEdge_flag) & ~L::kSELECT));
  }
}

// Flags the polygons alone; their vertices and edges are not selected along with them.
void select_faces(const MeshRecs& mesh, const std::vector<int>& polys) {
  for (int p : polys) {
    Rec r = mesh.poly(p);
    r.set<char>(L::kMPoly_flag, static_cast<char>(r.get<char>(L::kMPoly_flag) | L::kME_FACE_SEL));
  }
}

// The result is in ascending index order, whatever order the vertices were selected in.
std::vector<int> selected_verts(const MeshRecs& mesh) {
  std::vector<int> out;
  for (int i = 0; i < mesh.totvert; ++i) {
    if (mesh.vert(i).get<char>(L::kMVert_flag) & L::kSELECT) out.push_back(i);
  }
  return out;
}

std::vector<int> selected_edges(const MeshRecs& mesh) {
  std::vector<int> out;
  for (int e = 0; e < mesh.totedge; ++e) {
    if (mesh.edge(e).get<short>(L::kMEdge_flag) & L::kSELECT) out.push_back(e);
  }
  return out;
}

std::vector<int> grid_row(int nx, int j, int i0, int i1) {
  std::vector<int> out;
  const int step = i1 >= i0 ? 1 : -1;
  // Both ends are included and the end test follows the push, so one loop serves either direction:
  // i0 = 3 and i1 = 1 gives columns 3, 2, 1, and equal ends give a single vertex.
  for (int i = i0;; i += step) {
    out.push_back(grid_vertex(nx, i, j));
    if (i == i1) break;
  }
  return out;
}

std::vector<int> grid_column(int nx, int i, int j0, int j1) {
  std::vector<int> out;
  const int step = j1 >= j0 ? 1 : -1;
  for (int j = j0;; j += step) {
    out.push_back(grid_vertex(nx, i, j));
    if (j == j1) break;
  }
  return out;
}

// Runs from the tip of the vertical arm to the corner and then out along the horizontal one.
// Either arm may be negative, which turns it the other way.
std::vector<int> grid_l(int nx, int ci, int cj, int arm_x, int arm_y) {
  std::vector<int> out = grid_column(nx, ci, cj + arm_y, cj);
  std::vector<int> row = grid_row(nx, cj, ci, ci + arm_x);
  // The row starts at the corner that ended the column, so its first vertex is skipped. Arms of 2
  // and 2 give 3 + 2 = 5 vertices.
  out.insert(out.end(), row.begin() + 1, row.end());
  return out;
}

std::vector<int> grid_patch_boundary(int nx, int i0, int j0, int k) {
  std::vector<int> out;
  // Each side leaves out its last corner, which the next side starts with, so the ring has 4 * k
  // distinct vertices: 8 for k = 2. The first is not repeated at the end, which suits select_chain
  // with closed set.
  for (int i = i0; i < i0 + k; ++i) out.push_back(grid_vertex(nx, i, j0));
  for (int j = j0; j < j0 + k; ++j) out.push_back(grid_vertex(nx, i0 + k, j));
  for (int i = i0 + k; i > i0; --i) out.push_back(grid_vertex(nx, i, j0 + k));
  for (int j = j0 + k; j > j0; --j) out.push_back(grid_vertex(nx, i0, j));
  return out;
}

// [SECTION] Checks

bool elements_unchanged_except(const Rec& array, const std::vector<std::byte>& before, std::size_t elem_size,
                               std::initializer_list<Field> written) {
  // A snapshot of the wrong size is an error in the test itself, so it throws instead of counting
  // as a change.
  if (before.size() != array.size || elem_size == 0 || array.size % elem_size != 0) {
    throw std::invalid_argument("test host: snapshot of another array");
  }
  for (std::size_t i = 0; i < array.size; ++i) {
    const std::size_t in_elem = i % elem_size;
    bool in_written = false;
    for (const Field& f : written) {
      // The fields repeat in every element: with 20-byte elements, a field at offset 12 of width 4
      // exempts bytes 12 to 15, 32 to 35 and so on. All other bytes, padding included, must match.
      in_written = in_written || (in_elem >= f.offset && in_elem < f.offset + f.width);
    }
    if (!in_written && array.p[i] != before[i]) return false;
  }
  return true;
}

}  // namespace th
