/*
 * Stops the fuzz process as soon as a call has left host memory in a state it may not leave.
 * PositionWatch copies the vertex positions when it is built and compares later reads with that
 * copy, or with a result it works out itself through expect_write or expected_read. RecordWatch
 * copies the raw bytes of the host records and compares them byte by byte, leaving out the fields
 * listed as writable. Both report through fail, which prints the calls gathered by trace_call
 * before it aborts. The watches must therefore be built before the calls they judge, and rebase
 * must follow a change of position that is allowed but outside the rule of check.
 */
#include "tests/fuzz/fuzz_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "tests/fuzz/fuzz_curve.h"
#include "tests/host/idprop_builder.h"

namespace fuzz {

namespace L = th::layout;

namespace {

// One list shared by the trace functions and fail. As a function-local static it is built on first
// use, and it keeps its entries until trace_clear, so an input that does not clear it reports the
// calls of the one before.
std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

std::vector<std::byte> bytes_of(const th::Rec& r) { return r.snapshot(); }

th::Rec rec_at(void* p, std::size_t size) { return th::Rec{static_cast<std::byte*>(p), size}; }

}  // namespace

void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n==== tarnix fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::fprintf(stderr, "calls of this input:\n");
  for (const std::string& c : calls()) std::fprintf(stderr, "  %s\n", c.c_str());
  // abort need not flush streams, so the report is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void trace_call(const std::string& call) { calls().push_back(call); }

void trace_print() {
  for (const std::string& c : calls()) std::fprintf(stderr, "  %s\n", c.c_str());
}
void trace_clear() { calls().clear(); }

// ---- Positions ------------------------------------------------------------------------

PositionWatch::PositionWatch(const FuzzFile& f) : f_(f) {
  // The watch keeps a reference to f and reads its mesh again in later checks, so f must outlive
  // it.
  const th::MeshRecs& m = f.mesh;
  // MVert takes key_block -1, the same value active_key returns when no shape key applies, so one
  // comparison picks the right array in both cases.
  if (m.mvert) arrays_.push_back({m.mvert, L::kMVertSize, m.totvert, -1});
  for (std::size_t b = 0; b < m.key_data.size(); ++b) {
    if (m.key_data[b]) arrays_.push_back({m.key_data[b], 12, f.key_totelem[b], int(b)});
  }
  // Needs arrays_ complete: base_ is matched to it by index.
  rebase();

  // Selected vertices, and those within S steps of one.
  const int nv = m.totvert;
  selected_.assign(std::size_t(nv), 0);
  near_.assign(std::size_t(nv), 0);
  std::vector<std::vector<int>> adj(static_cast<std::size_t>(nv));
  auto link = [&](int a, int b) {
    // Edge and polygon entries may name no vertex; such a side is dropped rather than used as an
    // index.
    if (a < 0 || b < 0 || a >= nv || b >= nv) return;
    adj[std::size_t(a)].push_back(b);
    adj[std::size_t(b)].push_back(a);
  };
  for (auto e : f.edges) link(e[0], e[1]);
  for (const auto& p : f.polys) {
    // The modulo closes the polygon: with 4 corners, j = 3 links the last corner back to corner 0.
    for (std::size_t j = 0; j < p.size(); ++j) link(p[j], p[(j + 1) % p.size()]);
  }
  std::vector<int> dist(std::size_t(nv), -1);
  std::deque<int> queue;
  for (int v : f.selected) {
    selected_[std::size_t(v)] = 1;
    dist[std::size_t(v)] = 0;
    queue.push_back(v);
  }
  // A breadth-first walk from the selected vertices together, so dist holds the steps to the
  // nearest one. With 3 selected vertices, a vertex at distance 3 is still marked near, but its
  // neighbours at distance 4 are not queued.
  const int reach = static_cast<int>(f.selected.size());
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    near_[std::size_t(v)] = 1;
    if (dist[std::size_t(v)] >= reach) continue;
    for (int w : adj[std::size_t(v)]) {
      if (dist[std::size_t(w)] >= 0) continue;
      // Set when the vertex is queued, not when it is taken out, so a vertex reached from two
      // sides is queued once.
      dist[std::size_t(w)] = dist[std::size_t(v)] + 1;
      queue.push_back(w);
    }
  }
}

std::vector<float> PositionWatch::read(const Array& a) const {
  std::vector<float> out(std::size_t(a.count) * 3);
  // Source entries lie stride bytes apart, while the result is packed as three floats per entry,
  // so arrays of different layouts compare alike.
  for (int i = 0; i < a.count; ++i) std::memcpy(&out[std::size_t(i) * 3], a.rec.p + a.stride * std::size_t(i), 12);
  return out;
}

void PositionWatch::rebase() {
  base_.clear();
  for (const Array& a : arrays_) base_.push_back(read(a));
}

// Compares with the last rebase, not with the previous call, so an allowed move stays visible as a
// difference and is judged again each time.
void PositionWatch::check(const char* call) const {
  if (!f_.mesh.guards_intact()) fail("a mesh array's guard written", call);
  const int nv = f_.mesh.totvert;
  for (std::size_t k = 0; k < arrays_.size(); ++k) {
    const Array& a = arrays_[k];
    const std::vector<float> now = read(a);
    for (int i = 0; i < a.count; ++i) {
      const float* p = &now[std::size_t(i) * 3];
      const float* was = &base_[k][std::size_t(i) * 3];
      const std::string where = std::string(call) + (a.key_block < 0 ? ", MVert " : ", key block " +
                                                     std::to_string(a.key_block) + " entry ") + std::to_string(i);
      for (int c = 0; c < 3; ++c) {
        // Tested before the comparison, so a position that has not changed must be finite too.
        if (!std::isfinite(p[c])) fail("a non-finite vertex position written", where);
      }
      if (std::memcmp(p, was, 12) == 0) continue;
      // Must come before the lookups below: selected_ and near_ have one entry per mesh vertex,
      // while a key block can hold more.
      if (i >= nv) fail("a key entry past the mesh's vertices moved", where);
      if (selected_[std::size_t(i)]) continue;
      if (rows_allowed_ && near_[std::size_t(i)]) continue;
      fail(rows_allowed_ ? "a vertex moved that no path or row reaches" : "an unselected vertex moved", where);
    }
  }
}

int PositionWatch::active_key(const th::Rec& ob) const {
  if (!f_.has_data || !f_.mesh.key) return -1;
  // shapenr counts from 1: 2 gives index 1, and 0 gives -1, which means MVert. A number past the
  // last key block also falls back to -1.
  const int index = ob.get<short>(L::kObject_shapenr) - 1;
  if (index < 0 || std::size_t(index) >= f_.mesh.key_blocks.size()) return -1;
  return index;
}

PositionWatch::Expected PositionWatch::expect_write(const th::Rec& ob, const float* co, int n) const {
  Expected e;
  // Starts from the current contents of the arrays, so those the write does not target are
  // expected to stay as they are.
  for (const Array& a : arrays_) e.arrays.push_back(read(a));
  if (!f_.has_data) return e;
  const int nv = f_.mesh.totvert;
  n = std::min(n, nv);
  const int key = active_key(ob);
  for (std::size_t k = 0; k < arrays_.size(); ++k) {
    const Array& a = arrays_[k];
    // If the active key block has no data, it has no entry in arrays_, nothing matches and the
    // expected result is no change.
    if (a.key_block != key) continue;
    const int count = std::min(n, a.count);
    for (int i = 0; i < count; ++i) std::memcpy(&e.arrays[k][std::size_t(i) * 3], co + 3 * i, 12);
  }
  return e;
}

void PositionWatch::check_expected(const Expected& e, const char* call) const {
  if (!f_.mesh.guards_intact()) fail("a mesh array's guard written", call);
  for (std::size_t k = 0; k < arrays_.size(); ++k) {
    // Compares as floats, not bytes: a NaN on either side counts as a difference, while 0 and -0
    // are equal.
    if (read(arrays_[k]) != e.arrays[k]) {
      fail("a position write differs from the position rule",
           std::string(call) + (arrays_[k].key_block < 0 ? ", MVert" : ", key block " +
                                std::to_string(arrays_[k].key_block)));
    }
  }
}

std::vector<float> PositionWatch::expected_read(const th::Rec& ob) const {
  const int nv = f_.has_data ? f_.mesh.totvert : 0;
  std::vector<float> out(std::size_t(nv) * 3, 0.0f);
  const int key = active_key(ob);
  for (int i = 0; i < nv; ++i) {
    const Array* from = nullptr;
    for (const Array& a : arrays_) {
      if (a.key_block == key && i < a.count) from = &a;
    }
    // Falls back per vertex: with an active key block of 2 entries and a mesh of 4 vertices, 0 and
    // 1 come from the key and 2 and 3 from MVert. A vertex found in neither stays zero.
    if (from == nullptr && key >= 0) {
      for (const Array& a : arrays_) {
        if (a.key_block < 0 && i < a.count) from = &a;
      }
    }
    if (from != nullptr) std::memcpy(&out[std::size_t(i) * 3], from->rec.p + from->stride * std::size_t(i), 12);
  }
  return out;
}

PositionWatch::Snapshot PositionWatch::snapshot() const {
  Snapshot out;
  for (const Array& a : arrays_) out.push_back(read(a));
  return out;
}

void PositionWatch::check_step(const Snapshot& before, bool may_write, const char* call) const {
  for (std::size_t k = 0; k < arrays_.size() && k < before.size(); ++k) {
    const std::vector<float> now = read(arrays_[k]);
    for (int i = 0; i < arrays_[k].count; ++i) {
      if (std::memcmp(&now[std::size_t(i) * 3], &before[k][std::size_t(i) * 3], 12) == 0) continue;
      const std::string where = std::string(call) + ", vertex " + std::to_string(i);
      if (!may_write) fail("the handle step moved a vertex outside plane mode -1", where);
      // Stricter than check: near_ is not consulted, even after allow_rows. The range test comes
      // first because selected_ ends at the mesh's vertex count.
      if (i >= f_.mesh.totvert || !selected_[std::size_t(i)]) fail("the handle step moved a vertex of no path", where);
    }
  }
}

// ---- Records ----------------------------------------------------------------------------

void RecordWatch::add(const th::Rec& rec, std::string what, std::vector<th::Field> writable, std::size_t elem,
                      bool property) {
  // Lets the constructor pass optional records without testing each one.
  if (!rec) return;
  snaps_.push_back({rec, bytes_of(rec), std::move(writable), elem, property, std::move(what)});
}

void RecordWatch::add_property_tree(const th::Rec& prop) {
  // The property flag, set throughout the tree, lets check skip these records after
  // properties_edited.
  add(prop, "IDProperty", {}, 0, true);
  const char type = prop.get<char>(L::kIDProperty_type);
  if (type == L::kIDP_STRING) {
    void* text = prop.get_ptr(L::kIDProperty_data_pointer);
    if (text != nullptr) add(rec_at(text, std::size_t(prop.get<int>(L::kIDProperty_len))), "IDProperty text", {}, 0, true);
  }
  if (type == L::kIDP_GROUP) {
    for (const th::Rec& child : th::idp_children(prop)) add_property_tree(child);
  }
}

RecordWatch::RecordWatch(const FuzzFile& f) {
  const th::MeshRecs& m = f.mesh;
  add(m.mesh, "Mesh");
  // The element size makes the co field repeat for each vertex. Moves of co are left to
  // PositionWatch; the other bytes of a vertex must stay.
  add(m.mvert, "MVert", {{L::kMVert_co, 12}}, L::kMVertSize);
  add(m.medge, "MEdge");
  add(m.mpoly, "MPoly");
  add(m.mloop, "MLoop");
  add(m.mloopuv, "MLoopUV");
  add(m.dvert, "MDeformVert");
  for (const th::Rec& w : m.deform_weights) add(w, "MDeformWeight");
  add(m.key, "Key");
  for (const th::Rec& b : m.key_blocks) add(b, "KeyBlock");
  // Object.flag and .restrictflag: the show-and-select walks of the hierarchy.
  for (int k = 0; k < f.object_count; ++k) {
    add(f.objects[k], "Object", {{L::kObject_flag, 2}, {L::kObject_restrictflag, 1}});
  }
  add(f.main, "Main");
  add(f.scene, "Scene", {{L::kScene_base, L::kListBaseSize}});  // UnlinkO
  add(f.layer, "ViewLayer");
  for (const th::Rec& b : f.bases) add(b, "Base", {{L::kBase_flag, 2}});
  add(f.legacy_base, "legacy Base", {{L::kLink_next, 16}});
  for (const ContextRec& c : f.contexts) {
    add(c.ctx, "bContext");
    add(c.window, "wmWindow");
    if (c.window) {
      void* ev = c.window.get_ptr(L::kwmWindow_eventstate);
      if (ev != nullptr) add(rec_at(ev, L::kwmEventSize), "wmEvent");
    }
    add(c.screen, "bScreen");
    if (!c.screen) continue;
    // Areas, their regions and spaces, walked as the host lists them.
    for (void* a = c.screen.get_ptr(L::kbScreen_areabase); a != nullptr;) {
      th::Rec area = rec_at(a, L::kScrAreaSize);
      add(area, "ScrArea", {{L::kScrArea_do_refresh, 1}});
      for (void* r = area.get_ptr(L::kScrArea_regionbase); r != nullptr;) {
        th::Rec region = rec_at(r, L::kARegionSize);
        add(region, "ARegion", {{L::kARegion_do_draw, 2}, {L::kARegion_drawrct, L::kRectSize}});
        void* data = region.get_ptr(L::kARegion_regiondata);
        if (data != nullptr) add(rec_at(data, L::kRegionView3DSize), "RegionView3D");
        r = region.get_ptr(L::kLink_next);
      }
      for (void* s = area.get_ptr(L::kScrArea_spacedata); s != nullptr;) {
        th::Rec space = rec_at(s, L::kSpaceNodeSize);
        add(space, "SpaceNode");
        void* tree = space.get_ptr(L::kSpaceNode_nodetree);
        if (tree != nullptr) add(rec_at(tree, L::kbNodeTreeSize), "bNodeTree");
        s = space.get_ptr(L::kLink_next);
      }
      a = area.get_ptr(L::kLink_next);
    }
  }
  if (f.settings_root) add_property_tree(f.settings_root);

  // The standalone operations: the objects' transforms, the curve object
  // and its records (fuzz_curve.cpp).
  add(f.curve_object, "curve Object");
  // Goes by the label given to add, so it must run after the objects and the curve object are
  // added, and a changed label would lose the exemption for transforms.
  for (Snap& s : snaps_) s.transform = s.what == "Object" || s.what == "curve Object";
  for (const CurveSpan& span : curve_spans(f)) add(span.rec, span.what, span.writable, span.elem_size);
}

void RecordWatch::check() const {
  for (const Snap& s : snaps_) {
    // Skipped before the bytes are read again, since an edit may have replaced the tree's memory.
    if (s.property && properties_edited_) continue;
    const std::vector<std::byte> now = s.rec.snapshot();
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == s.bytes[i]) continue;
      // Folds the byte position into one element: with elements of 20 bytes, byte 45 is tested as
      // offset 5. With size 0 the offsets count from the start of the record.
      const std::size_t at = s.elem_size != 0 ? i % s.elem_size : i;
      bool writable = false;
      // The range is half open: a field at offset 8 of width 2 covers bytes 8 and 9.
      for (const th::Field& w : s.writable) writable = writable || (at >= w.offset && at < w.offset + w.width);
      if (s.transform && transforms_written_) {
        for (const th::Field& w : {th::Field{L::kObject_obmat, 64}, th::Field{L::kObject_loc, 12},
                                   th::Field{L::kObject_size, 12}, th::Field{L::kObject_rot, 12}}) {
          writable = writable || (at >= w.offset && at < w.offset + w.width);
        }
      }
      if (!writable) fail("a host byte outside the module's fields changed", s.what + " byte " + std::to_string(i));
    }
  }
}

}  // namespace fuzz
