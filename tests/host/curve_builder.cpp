/*
 * Builds curve data for the tests in memory taken from the Host, and reads it back by spline and
 * point index. make_curve turns each SplineDesc into a Nurb with at most one control point array
 * and records the pieces in CurveRecs, whose nurbs, points and bezts run in step, one entry per
 * spline. add_curve_shape_key later walks those arrays to write a key block, and key_float_index
 * works out the same layout to find a point in it, so the two must change together. guarded_block
 * puts a guard behind each array, and guards_intact checks them all.
 */
#include "tests/host/curve_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace th {

namespace L = layout;

namespace {

// size bytes of the host's fill followed by a guard outside the Rec.
Rec guarded_block(Host& host, CurveRecs& c, std::size_t size) {
  Rec block = host.alloc(size + kGuardBytes);
  Rec guard{block.p + size, kGuardBytes};
  std::memset(guard.p, static_cast<int>(kGuardByte), kGuardBytes);
  c.guards.push_back(guard);
  // The Rec returned leaves the guard out, so bounds checks, and counts got by dividing size by
  // the record size, see only real elements.
  return Rec{block.p, size};
}

bool is_selected(const SplineDesc& d, int i) {
  // The list may be shorter than points: with {1} and three points, only point 0 is selected.
  return static_cast<std::size_t>(i) < d.selected.size() && d.selected[static_cast<std::size_t>(i)] != 0;
}

// A Bezier point's handles lie this far before and after it along x.
constexpr float bezier_handle_offset = 0.25f;
constexpr std::size_t key_floats_per_beztriple = 12;
constexpr std::size_t key_floats_per_bpoint = 6;

}  // namespace

SplineDesc poly_spline(const std::vector<int>& selected) {
  SplineDesc d;
  for (std::size_t i = 0; i < selected.size(); ++i) d.points.push_back({static_cast<float>(i), 0.0f, 0.0f});
  d.selected = selected;
  return d;
}

Rec CurveRecs::beztriple(int spline, int i) const {
  const Rec& array = bezts.at(static_cast<std::size_t>(spline));
  const std::size_t offset = static_cast<std::size_t>(i) * L::kBezTripleSize;
  // The whole record must fit: with two BezTriples, i = 1 ends exactly at array.size and passes, i
  // = 2 throws. A spline without BezTriples throws as well.
  if (!array || offset + L::kBezTripleSize > array.size) throw std::out_of_range("beztriple");
  return Rec{array.p + offset, L::kBezTripleSize};
}

std::size_t CurveRecs::key_float_index(int spline, int i) const {
  // Blender's rule: a spline with BezTriples takes 12 floats a point, one
  // with BPoints 6, one with neither nothing.
  auto floats_per_point = [this](std::size_t s) {
    return bezts.at(s) ? key_floats_per_beztriple : points.at(s) ? key_floats_per_bpoint : std::size_t{0};
  };
  // Example: behind a Bezier spline of 2 points, point 3 of a poly spline starts at float 2 * 12 +
  // 3 * 6 = 42.
  std::size_t floats = 0;
  for (std::size_t s = 0; s < static_cast<std::size_t>(spline); ++s) {
    const std::size_t size = bezts[s] ? bezts[s].size / L::kBezTripleSize : points[s].size / L::kBPointSize;
    floats += floats_per_point(s) * size;
  }
  return floats + static_cast<std::size_t>(i) * floats_per_point(static_cast<std::size_t>(spline));
}

Co CurveRecs::key_co(int block, int spline, int i) const {
  // A BezTriple's point is its middle row.
  const std::size_t centre = bezts.at(static_cast<std::size_t>(spline)) ? 3 : 0;
  // Counted in floats: point 1 of a Bezier spline that comes first gives 12 + 3 = 15, read from
  // byte 60.
  const std::size_t at = key_float_index(spline, i) + centre;
  const std::vector<float> v = key_data.at(static_cast<std::size_t>(block)).get_floats(at * sizeof(float), 3);
  return {v[0], v[1], v[2]};
}

Rec CurveRecs::bpoint(int spline, int i) const {
  const Rec& array = points.at(static_cast<std::size_t>(spline));
  const std::size_t offset = static_cast<std::size_t>(i) * L::kBPointSize;
  if (!array || offset + L::kBPointSize > array.size) throw std::out_of_range("bpoint");
  return Rec{array.p + offset, L::kBPointSize};
}

Co CurveRecs::co(int spline, int i) const {
  const std::vector<float> v = bpoint(spline, i).get_floats(L::kBPoint_vec, 3);
  return {v[0], v[1], v[2]};
}

const float* CurveRecs::vec(int spline, int i) const {
  return reinterpret_cast<const float*>(bpoint(spline, i).p + L::kBPoint_vec);
}

bool CurveRecs::guards_intact() const {
  for (const Rec& g : guards) {
    if (!g.bytes_are(0, g.size, kGuardByte)) return false;
  }
  return true;
}

CurveRecs make_curve(Host& host, const std::string& name, const std::vector<SplineDesc>& splines) {
  CurveRecs c;
  c.curve = host.make_id(L::kCurveSize, "CU", name);
  c.curve.clear_list(L::kCurve_nurb);
  c.curve.set_ptr(L::kCurve_key, nullptr);
  for (const SplineDesc& d : splines) {
    Rec nu = host.alloc(L::kNurbSize);
    const int count = static_cast<int>(d.points.size());
    const int rows = d.pntsv;
    nu.set<short>(L::kNurb_type, d.type);
    // Six points in two rows give pntsu 3. The division drops a remainder, so points should be a
    // multiple of pntsv; with pntsv 0 the count is written undivided.
    nu.set<int>(L::kNurb_pntsu, rows > 0 ? count / rows : count);
    nu.set<int>(L::kNurb_pntsv, rows);
    const bool bezier = d.type == kCU_BEZIER;
    Rec array;
    Rec bezt_array;
    if (!d.no_points && count > 0 && !bezier) {
      array = guarded_block(host, c, static_cast<std::size_t>(count) * L::kBPointSize);
      for (int i = 0; i < count; ++i) {
        Rec bp{array.p + static_cast<std::size_t>(i) * L::kBPointSize, L::kBPointSize};
        const Co& p = d.points[static_cast<std::size_t>(i)];
        const float vec[4] = {p[0], p[1], p[2], 1.0f};
        bp.set_floats(L::kBPoint_vec, vec, 4);
        bp.set<short>(L::kBPoint_f1, is_selected(d, i) ? static_cast<short>(L::kSELECT) : short{0});
      }
    }
    if (!d.no_points && count > 0 && bezier) {
      bezt_array = guarded_block(host, c, static_cast<std::size_t>(count) * L::kBezTripleSize);
      for (int i = 0; i < count; ++i) {
        Rec bt{bezt_array.p + static_cast<std::size_t>(i) * L::kBezTripleSize, L::kBezTripleSize};
        const Co& p = d.points[static_cast<std::size_t>(i)];
        const float vec[9] = {p[0] - bezier_handle_offset, p[1], p[2], p[0], p[1], p[2],
                              p[0] + bezier_handle_offset, p[1], p[2]};
        bt.set_floats(L::kBezTriple_vec, vec, 9);
        bt.set<float>(L::kBezTriple_tilt, 0.0f);
        bt.set<float>(L::kBezTriple_radius, 1.0f);
        const char flag = is_selected(d, i) ? static_cast<char>(L::kSELECT) : char{0};
        for (std::size_t f : {L::kBezTriple_f1, L::kBezTriple_f2, L::kBezTriple_f3}) bt.set<char>(f, flag);
      }
    }
    // Both pointers are written for every spline: an array that was not made is an empty Rec and
    // gives NULL, in place of the host's fill.
    nu.set_ptr(L::kNurb_bp, array);
    nu.set_ptr(L::kNurb_bezt, bezt_array);
    Host::list_append(c.curve, L::kCurve_nurb, nu);
    c.nurbs.push_back(nu);
    c.points.push_back(array);
    c.bezts.push_back(bezt_array);
  }
  return c;
}

Rec make_curve_object(Host& host, const std::string& name, const Rec& data, short type) {
  Rec ob = host.make_object(name, type);
  ob.set_ptr(L::kObject_data, data);
  return ob;
}

Rec add_curve_shape_key(Host& host, CurveRecs& cu, const Co& offset) {
  if (!cu.key) {
    cu.key = host.make_id(L::kKeySize, "KE", "Key");
    cu.key.set_ptr(L::kKey_refkey, nullptr);
    cu.key.set<int>(L::kKey_elemsize, 3 * static_cast<int>(sizeof(float)));
    cu.key.clear_list(L::kKey_block);
    cu.curve.set_ptr(L::kCurve_key, cu.key);
  }
  std::vector<float> floats;
  for (std::size_t s = 0; s < cu.nurbs.size(); ++s) {
    const int spline = static_cast<int>(s);
    if (cu.bezts[s]) {
      const int n = static_cast<int>(cu.bezts[s].size / L::kBezTripleSize);
      for (int i = 0; i < n; ++i) {
        const std::vector<float> vec = cu.beztriple(spline, i).get_floats(L::kBezTriple_vec, 9);
        // k % 3 picks x, y or z, so both handles and the centre move by the same offset.
        for (int k = 0; k < 9; ++k) floats.push_back(vec[static_cast<std::size_t>(k)] + offset[static_cast<std::size_t>(k % 3)]);
        floats.insert(floats.end(), {0.0f, 1.0f, 0.0f});
      }
    } else if (cu.points[s]) {
      const int n = static_cast<int>(cu.points[s].size / L::kBPointSize);
      for (int i = 0; i < n; ++i) {
        const Co p = cu.co(spline, i);
        // Tilt and radius are written as constants, not read back, because make_curve leaves them
        // as fill in a BPoint.
        floats.insert(floats.end(), {p[0] + offset[0], p[1] + offset[1], p[2] + offset[2], 0.0f, 1.0f, 0.0f});
      }
    }
  }
  // A curve without points gets no data and no guard, yet still a block, with totelem 0.
  Rec data = floats.empty() ? Rec{} : guarded_block(host, cu, floats.size() * sizeof(float));
  if (data) data.set_floats(0, floats.data(), floats.size());
  // totelem counts groups of three floats: one BezTriple and two BPoints make 12 + 12 = 24 floats,
  // so 8.
  return append_key_block(host, cu.key, cu.key_blocks, cu.key_data, data, static_cast<int>(floats.size() / 3));
}

}  // namespace th
