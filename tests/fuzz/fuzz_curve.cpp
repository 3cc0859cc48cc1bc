// The curve object of a fuzz file and the checks of the curve calls.
#include "tests/fuzz/fuzz_curve.h"

#include <cmath>
#include <cstring>

#include "tests/fuzz/fuzz_checks.h"

namespace fuzz {

namespace L = th::layout;
using th::Co;

namespace {

// build_curve reads the kind from the input as an integer from 0 to 5, so the values must stay
// dense. curve_active_key to curve_damaged_key must also stay next to each other, because the
// kinds that get a shape key are tested as that range.
enum CurveKind : int {
  curve_none = 0,
  curve_no_key = 1,
  curve_active_key = 2,
  curve_key_without_active_block = 3,
  curve_damaged_key = 4,
  curve_no_data = 5,
};

// Both sizes are whole numbers of the 12-byte key elements counted by module_key_elements: a
// BPoint takes 24 bytes, two elements, and a BezTriple 48 bytes, four elements.
constexpr std::size_t kKeyBPointBytes = 6 * sizeof(float);
constexpr std::size_t kKeyBezTripleBytes = 12 * sizeof(float);

std::vector<th::SplineDesc> random_splines(Stream& rnd) {
  std::vector<th::SplineDesc> out;
  static constexpr short types[] = {th::kCU_POLY, th::kCU_NURBS, th::kCU_BEZIER};
  const int n = 1 + rnd.below(4);
  for (int s = 0; s < n; ++s) {
    th::SplineDesc d;
    d.type = types[rnd.below(3)];
    d.pntsv = d.type != th::kCU_BEZIER && rnd.chance(25) ? 2 : 1;
    // Multiplying by pntsv keeps both rows of a two-row spline full: a draw of 3 gives 6 points. A
    // draw of 0 leaves the spline without points, which is a wanted case.
    const int count = rnd.below(10) * d.pntsv;
    const bool all = rnd.chance(20);
    Co p{rnd.sym() * 5.0f, rnd.sym() * 5.0f, rnd.sym() * 5.0f};
    for (int i = 0; i < count; ++i) {
      // Now and then a point on the one before it.
      if (!rnd.chance(10)) p = {p[0] + rnd.sym() * 2.0f, p[1] + rnd.sym() * 2.0f, p[2] + rnd.sym()};
      d.points.push_back(p);
      d.selected.push_back(all || rnd.chance(60) ? 1 : 0);
    }
    d.no_points = rnd.chance(4);
    out.push_back(d);
  }
  return out;
}

// The matrix holds its axes in rows, at elements 0, 4 and 8, and its translation at 12 to 14, the
// layout CurveWatch::world reads.
std::array<float, 16> random_curve_matrix(Stream& rnd) {
  std::array<float, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  switch (rnd.below(4)) {
    case 0:
      break;
    case 1: {  // a rotation about a random axis, scaled
      const double a = rnd.unit() * 6.283185307179586, s = 0.25 + 4.0 * rnd.unit();
      const float c = float(std::cos(a) * s), n = float(std::sin(a) * s);
      // The turn is in the x-y plane and the third axis takes the same factor s, so the rows stay
      // orthogonal and equally long.
      m = {c, n, 0, 0, -n, c, 0, 0, 0, 0, float(s), 0, 0, 0, 0, 1};
      break;
    }
    case 2:  // singular
      // Elements 0, 5 and 10 are the diagonal. Each is the only nonzero entry of its identity row,
      // so clearing one makes a whole axis zero.
      m[std::size_t(5 * rnd.below(3))] = 0.0f;
      break;
    default:
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] = rnd.sym() * 3.0f;
      }
      break;
  }
  for (int j = 0; j < 3; ++j) m[std::size_t(12 + j)] = rnd.sym() * 20.0f;
  return m;
}

// The elements a key of the curve holds by the module's rule: 4 per
// BezTriple of a Bezier spline (by its type), 2 per BPoint.
int module_key_elements(const th::CurveRecs& cu) {
  // A Bezier spline of 3 triples counts 12 and a 4 by 2 NURBS grid counts 16. A Bezier spline
  // counts by type even without its array, any other only when its point array exists. Negative
  // sizes count as zero.
  int n = 0;
  for (const th::Rec& nu : cu.nurbs) {
    const int u = nu.get<int>(L::kNurb_pntsu), v = nu.get<int>(L::kNurb_pntsv);
    if (nu.get<short>(L::kNurb_type) == th::kCU_BEZIER) {
      n += 4 * std::max(u, 0);
    } else if (nu.get_ptr(L::kNurb_bp) != nullptr) {
      n += 2 * std::max(u, 0) * std::max(v, 0);
    }
  }
  return n;
}

bool spline_has_bpoints(const FuzzFile& f, std::size_t s) { return static_cast<bool>(f.curve.points[s]); }

int bpoint_count(const FuzzFile& f, std::size_t s) { return int(f.curve.points[s].size / L::kBPointSize); }

}  // namespace

void build_curve(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f) {
  const int kind = in.ConsumeIntegralInRange(0, 5);
  if (kind == curve_none) return;
  f.curve = th::make_curve(f.host, "FuzzCurve", random_splines(rnd));
  th::CurveRecs& cu = f.curve;
  short shapenr = 0;
  if (kind >= curve_active_key && kind <= curve_damaged_key) {
    th::add_curve_shape_key(f.host, cu);
    th::add_curve_shape_key(f.host, cu, {rnd.sym(), rnd.sym(), rnd.sym()});
    // 0 names no block and 3 lies past the two blocks just added, so neither selects one. The
    // other key kinds use 1 or 2, which also keeps the index shapenr - 1 valid in the damage step.
    shapenr = kind == curve_key_without_active_block ? short(rnd.chance(50) ? 0 : 3) : short(1 + rnd.below(2));
  }
  if (kind == curve_damaged_key) {
    th::Rec& block = cu.key_blocks[std::size_t(shapenr - 1)];
    // Each damage aims at one of the three conditions behind fits further down: the element count,
    // the element size or the data pointer.
    switch (rnd.below(3)) {
      case 0:
        block.set<int>(L::kKeyBlock_totelem, block.get<int>(L::kKeyBlock_totelem) + (rnd.chance(50) ? 1 : -1));
        break;
      case 1:
        cu.key.set<int>(L::kKey_elemsize, 16);
        break;
      default:
        // Only the pointer in the block is cleared. The data stays in cu.key_data, so curve_spans
        // goes on watching its bytes.
        block.set_ptr(L::kKeyBlock_data, nullptr);
        break;
    }
  }
  f.curve_object = th::make_curve_object(f.host, "FuzzCurve", kind == curve_no_data ? th::Rec{} : cu.curve,
                                         rnd.chance(20) ? L::kOB_SURF : L::kOB_CURVE);
  f.curve_object.set<short>(L::kObject_shapenr, shapenr);
  th::set_obmat(f.curve_object, random_curve_matrix(rnd));

  // What the module reads: the active block when it fits the splines.
  f.curve_refused = kind == curve_no_data;
  // With shapenr 0 or 3 this is skipped: the curve is not refused for its key, curve_key keeps its
  // initial value, and positions come from the BPoints.
  if (shapenr >= 1 && std::size_t(shapenr) <= cu.key_blocks.size()) {
    const th::Rec& block = cu.key_blocks[std::size_t(shapenr - 1)];
    const bool fits = cu.key.get<int>(L::kKey_elemsize) == 12 && block.get_ptr(L::kKeyBlock_data) != nullptr &&
                      block.get<int>(L::kKeyBlock_totelem) == module_key_elements(cu);
    if (fits) f.curve_key = shapenr - 1;
    f.curve_refused = f.curve_refused || !fits;
  }
}

// The order depends only on the file's records, so span k here matches snapshot k taken by rebase.
// Changing the order between the two would compare unrelated bytes.
std::vector<CurveSpan> curve_spans(const FuzzFile& f) {
  std::vector<CurveSpan> out;
  const th::CurveRecs& cu = f.curve;
  if (!cu.curve) return out;
  out.push_back({cu.curve, "Curve", {}, 0});
  for (std::size_t s = 0; s < cu.nurbs.size(); ++s) {
    out.push_back({cu.nurbs[s], "Nurb", {}, 0});
    if (cu.bezts[s]) out.push_back({cu.bezts[s], "BezTriple", {}, 0});
    if (cu.points[s]) out.push_back({cu.points[s], "BPoint", {{L::kBPoint_vec, 12}}, L::kBPointSize});
  }
  if (cu.key) out.push_back({cu.key, "Key", {}, 0});
  for (std::size_t b = 0; b < cu.key_blocks.size(); ++b) {
    out.push_back({cu.key_blocks[b], "KeyBlock", {}, 0});
    const th::Rec& data = cu.key_data[b];
    if (!data) continue;
    if (int(b) != f.curve_key) {
      out.push_back({data, "key data", {}, 0});
      continue;
    }
    // Spline by spline, in Blender's layout (which the key fits).
    std::size_t at = 0;
    for (std::size_t s = 0; s < cu.nurbs.size(); ++s) {
      if (cu.bezts[s]) {
        const std::size_t size = (cu.bezts[s].size / L::kBezTripleSize) * kKeyBezTripleBytes;
        out.push_back({th::Rec{data.p + at, size}, "key BezTriples", {}, 0});
        at += size;
      } else if (spline_has_bpoints(f, s)) {
        const std::size_t size = std::size_t(bpoint_count(f, s)) * kKeyBPointBytes;
        out.push_back({th::Rec{data.p + at, size}, "key BPoints", {{0, 12}}, kKeyBPointBytes});
        at += size;
      }
    }
  }
  return out;
}

// Keeps raw addresses into the curve's arrays, so the file must outlive the watch and its arrays
// must stay where they are. Bezier splines contribute no points.
CurveWatch::CurveWatch(const FuzzFile& f) : f_(f) {
  const th::CurveRecs& cu = f.curve;
  for (std::size_t s = 0; s < cu.nurbs.size(); ++s) {
    if (!spline_has_bpoints(f, s)) continue;
    for (int i = 0; i < bpoint_count(f, s); ++i) {
      float* co = f.curve_key >= 0
                      ? reinterpret_cast<float*>(cu.key_data[std::size_t(f.curve_key)].p) +
                            cu.key_float_index(int(s), i)
                      : reinterpret_cast<float*>(cu.bpoint(int(s), i).p + L::kBPoint_vec);
      points_.push_back({co});
    }
  }
  rebase();
}

// Takes the present state as the new baseline. The checks end with it, so a later call is measured
// against the state its predecessor left.
void CurveWatch::rebase() {
  bytes_.clear();
  for (const CurveSpan& span : curve_spans(f_)) bytes_.push_back(span.rec.snapshot());
  if (!f_.curve_object) return;
  object_ = f_.curve_object.snapshot();
  world_ = world();
}

std::vector<float> CurveWatch::world() const {
  std::vector<float> out;
  const std::vector<float> m = f_.curve_object.get_floats(L::kObject_obmat, 16);
  for (const Point& p : points_) {
    for (int c = 0; c < 3; ++c) {
      // A point is a row vector multiplied by the matrix: with identity axes and a translation of
      // (10, 0, 0), (1, 2, 3) becomes (11, 2, 3).
      out.push_back(p.co[0] * m[std::size_t(c)] + p.co[1] * m[std::size_t(4 + c)] + p.co[2] * m[std::size_t(8 + c)] +
                    m[std::size_t(12 + c)]);
    }
  }
  return out;
}

void CurveWatch::check_spans(const std::string& call, bool points_may_move, bool only_selected) const {
  if (!f_.curve.guards_intact()) fail("a guard behind a curve array written", call);
  const std::vector<CurveSpan> spans = curve_spans(f_);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const CurveSpan& span = spans[k];
    const std::vector<std::byte> now = span.rec.snapshot();
    const bool bpoints = span.what == "BPoint";
    const bool key = span.what == "key BPoints";
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == bytes_[k][i]) continue;
      // The respacing writes BPoint.vec; origin to selection the source
      // the positions are read from.
      bool allowed = points_may_move && ((bpoints && (only_selected || f_.curve_key < 0)) || (key && !only_selected));
      if (allowed && span.elem_size != 0) {
        // With 36-byte elements, byte 40 is byte 4 of the second point and may change; byte 50 is
        // byte 14 and may not.
        const std::size_t at = i % span.elem_size;
        allowed = at < 12;
        // The respacing moves selected points only (f1 as it was).
        if (allowed && bpoints && only_selected) {
          short f1;
          std::memcpy(&f1, bytes_[k].data() + (i - at) + L::kBPoint_f1, sizeof f1);
          allowed = (f1 & 1) != 0;
        }
      }
      if (!allowed) fail("a curve byte outside the call's fields changed", call + ": " + span.what + " byte " + std::to_string(i));
    }
  }
  for (const Point& p : points_) {
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(p.co[c])) fail("a non-finite curve position written", call);
    }
  }
}

void CurveWatch::check_respaced(const std::string& call) {
  if (!f_.curve_object) return;
  // Without curve data on the object no byte at all may change.
  check_spans(call, f_.curve_object.get_ptr(L::kObject_data) != nullptr, true);
  if (f_.curve_object.snapshot() != object_) fail("the respacing changed the curve object", call);
  rebase();
}

void CurveWatch::check_origin(const std::string& call) {
  if (!f_.curve_object) return;
  const std::vector<float> obmat = f_.curve_object.get_floats(L::kObject_obmat, 16);
  if (f_.curve_object.get<short>(L::kObject_type) != L::kOB_CURVE) {
    // Any other type gets the identity; its points stay.
    static const std::vector<float> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (obmat != identity) fail("an object of another type did not get the identity", call);
    check_spans(call, false, false);
  } else if (f_.curve_refused) {
    check_spans(call, false, false);
    if (f_.curve_object.snapshot() != object_) fail("a refused origin changed the curve object", call);
  } else {
    // The rows must have unit length and be orthogonal in pairs; starting j at i tests each pair
    // once.
    check_spans(call, true, false);
    for (int i = 0; i < 3; ++i) {
      for (int j = i; j < 3; ++j) {
        float d = 0.0f;
        for (int c = 0; c < 3; ++c) d += obmat[std::size_t(4 * i + c)] * obmat[std::size_t(4 * j + c)];
        if (std::fabs(d - (i == j ? 1.0f : 0.0f)) > 1e-4f) fail("the new world matrix is no rotation", call);
      }
    }
    const std::vector<float> now = world();
    const float reach = std::fabs(obmat[12]) + std::fabs(obmat[13]) + std::fabs(obmat[14]);
    for (std::size_t k = 0; k < now.size(); ++k) {
      // The allowance grows with the old coordinate and the new origin, since float rounding does.
      // For a coordinate of 20 and an origin of (10, -5, 15) it is 1e-4 * 51, about 0.005.
      if (std::fabs(now[k] - world_[k]) > 1e-4f * (1.0f + std::fabs(world_[k]) + reach)) {
        fail("a curve point left its world place", call + ", coordinate " + std::to_string(k));
      }
    }
  }
  rebase();
}

}  // namespace fuzz
