// The standalone operations in the call sequence: origin to selection, the
// rectangle and the merged counts on the mesh objects, the respacing and
// origin to selection on the curve object, subtree selection, the walk over
// descendant bases and the world-matrix exports on the objects.
//
// Origin to selection rewrites every position of the object's active source
// and its transform: it is checked by its own invariant (the new world
// matrix, a rotation, times each new position is the old world position;
// every other array keeps its bytes; a refusal changes nothing), after which
// the position watch takes the new positions as its reference.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/fuzz_exports.h"
#include "tests/fuzz/fuzz_session.h"

namespace fuzz {

namespace L = th::layout;

namespace {

// The array origin to selection reads and writes for ob by the position
// rule: the active key block (-1: MVert.co).
int active_source(const FuzzFile& f, const th::Rec& ob) {
  if (!f.has_data || !f.mesh.key) return -1;
  const int index = ob.get<short>(L::kObject_shapenr) - 1;
  return index >= 0 && std::size_t(index) < f.mesh.key_blocks.size() ? index : -1;
}

struct MeshArray {
  th::Rec rec;
  std::size_t stride;
  int block;  // -1: MVert
};

std::vector<MeshArray> mesh_arrays(const FuzzFile& f) {
  std::vector<MeshArray> out;
  if (f.mesh.mvert) out.push_back({f.mesh.mvert, L::kMVertSize, -1});
  for (std::size_t b = 0; b < f.mesh.key_data.size(); ++b) {
    if (f.mesh.key_data[b]) out.push_back({f.mesh.key_data[b], 12, int(b)});
  }
  return out;
}

std::array<float, 3> position(const MeshArray& a, int i) {
  std::array<float, 3> p;
  std::memcpy(p.data(), a.rec.p + a.stride * std::size_t(i), 12);
  return p;
}

std::array<float, 3> to_world(const std::vector<float>& m, const std::array<float, 3>& p) {
  return {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12], p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
          p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]};
}

void check_rotation(const std::vector<float>& m, const std::string& call) {
  for (int i = 0; i < 3; ++i) {
    for (int j = i; j < 3; ++j) {
      float d = 0.0f;
      for (int c = 0; c < 3; ++c) d += m[std::size_t(4 * i + c)] * m[std::size_t(4 * j + c)];
      if (std::fabs(d - (i == j ? 1.0f : 0.0f)) > 1e-4f) fail("the new world matrix is no rotation", call);
    }
  }
}

int clamped(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

void Session::origin_of_mesh_object(const th::Rec& ob) {
  const int align = any_flag();
  const int bake = any_flag();
  const std::string call = "Δ轴到所选(align " + std::to_string(align) + ", applyFirst " + std::to_string(bake) + ")";
  const int active = active_source(f_, ob);
  const std::vector<MeshArray> arrays = mesh_arrays(f_);
  const int nv = f_.has_data ? f_.mesh.totvert : 0;
  // A key block shorter than the mesh cannot take every position: refused.
  const bool refused = !f_.has_data || (active >= 0 && f_.key_totelem[std::size_t(active)] < nv);
  std::vector<std::vector<std::byte>> before;
  for (const MeshArray& a : arrays) before.push_back(a.rec.snapshot());
  const std::vector<std::byte> object_before = ob.snapshot();
  const std::vector<float> obmat_before = ob.get_floats(L::kObject_obmat, 16);

  GuardedArray<float> centre(3);
  std::vector<unsigned char> centre_bytes(reinterpret_cast<unsigned char*>(centre.data()),
                                          reinterpret_cast<unsigned char*>(centre.data() + 3));
  Δ轴到所选(ob.addr(), centre.data(), align, bake);
  trace_call(call);
  centre.check(call.c_str());
  if (std::memcmp(centre_bytes.data(), centre.data(), centre_bytes.size()) != 0) fail("the centre argument was written", call);

  const std::vector<float> obmat = ob.get_floats(L::kObject_obmat, 16);
  bool moved = false;
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    if (arrays[k].rec.snapshot() == before[k]) continue;
    if (arrays[k].block != active || refused) fail("origin to selection wrote an array it does not read", call);
    moved = true;
  }
  if (refused && ob.snapshot() != object_before) fail("a refused origin to selection changed the object", call);
  if (!refused && (moved || obmat != obmat_before)) {
    check_rotation(obmat, call);
    for (const MeshArray& a : arrays) {
      if (a.block != active) continue;
      const std::size_t k = std::size_t(&a - arrays.data());
      const th::Rec old{before[k].data(), before[k].size()};
      const MeshArray was{old, a.stride, a.block};
      const float reach = std::fabs(obmat[12]) + std::fabs(obmat[13]) + std::fabs(obmat[14]);
      for (int i = 0; i < std::min(nv, int(a.rec.size / a.stride)); ++i) {
        const std::array<float, 3> then = to_world(obmat_before, position(was, i));
        const std::array<float, 3> now = to_world(obmat, position(a, i));
        for (int c = 0; c < 3; ++c) {
          if (!std::isfinite(now[std::size_t(c)])) fail("a non-finite vertex position written", call);
          const float tol = 1e-4f * (1.0f + std::fabs(then[std::size_t(c)]) + reach);
          if (std::fabs(now[std::size_t(c)] - then[std::size_t(c)]) > tol) {
            fail("a vertex left its world place", call + ", vertex " + std::to_string(i));
          }
        }
      }
    }
  }
  records_.transforms_written();
  positions_.rebase();
}

void Session::standalone_mesh(int which) {
  th::Rec& ob = object();
  switch (which) {
    case 0:
      return origin_of_mesh_object(ob);
    case 1:
      Δ矩形(nullptr, ob.addr());
      return after("Δ矩形");
    default: {
      static constexpr int kCopies[] = {3, 1, 0, -5, INT_MAX, INT_MIN};
      const int copies = pick_int(kCopies, 6);
      GuardedArray<int> counts(4);
      int* c = counts.data();
      Δ合并物体增加点数(ob.addr(), copies, &c[0], &c[1], &c[2], &c[3]);
      const std::string call = "Δ合并物体增加点数(" + std::to_string(copies) + ")";
      after(call);
      counts.check(call.c_str());
      const std::int64_t k = std::int64_t(copies) - 1;
      const th::MeshRecs& m = f_.mesh;
      const int want[4] = {f_.has_data ? clamped(k * m.totvert) : 0, f_.has_data ? clamped(k * m.totedge) : 0,
                           f_.has_data ? clamped(k * m.totloop) : 0, f_.has_data ? clamped(k * m.totpoly) : 0};
      if (!std::equal(want, want + 4, c)) fail("merged counts other than copies - 1 times the mesh's", call);
      return;
    }
  }
}

void Session::standalone_curve(int which) {
  switch (which) {
    case 0:
      Δ平均化贝兹重定位(nullptr, f_.curve_object.addr());
      after("Δ平均化贝兹重定位");
      return curves_.check_respaced("Δ平均化贝兹重定位");
    case 1: {
      const int align = any_flag();
      const int bake = any_flag();
      float centre[3] = {0, 0, 0};
      Δ轴到所选(f_.curve_object.addr(), centre, align, bake);
      after("Δ轴到所选(curve)");
      records_.transforms_written();
      return curves_.check_origin("Δ轴到所选(curve)");
    }
    default:
      // A mesh object is no curve: nothing of it changes.
      Δ平均化贝兹重定位(nullptr, object().addr());
      return after("Δ平均化贝兹重定位(mesh object)");
  }
}

void Session::standalone_object(int which) {
  void* ob = object().addr();
  switch (which) {
    case 0: {
      void* c = ctx();
      const int subtree = any_flag(), self = any_flag(), unhide = any_flag(), render = any_flag(), tag = any_flag();
      Θ(c, ob, subtree, self, unhide, render, tag);
      return after("Θ");
    }
    case 1: {
      const std::size_t k = std::size_t(in_.ConsumeIntegralInRange(0, int(f_.bases.size())));
      outline_delete_hierarchy(nullptr, f_.scene.addr(), k < f_.bases.size() ? f_.bases[k].addr() : nullptr);
      return after("outline_delete_hierarchy");
    }
    case 2:
      records_.transforms_written();
      Δ逆矩阵(ob);
      return after("Δ逆矩阵");
    default:
      PT物f44(ob);
      return after("PT物f44");
  }
}

}  // namespace fuzz
