#include "tests/host/curve_builder.h"

#include <cstring>
#include <stdexcept>

namespace th {

namespace L = layout;

SplineDesc poly_spline(const std::vector<int>& selected) {
  SplineDesc d;
  for (std::size_t i = 0; i < selected.size(); ++i) d.points.push_back({static_cast<float>(i), 0.0f, 0.0f});
  d.selected = selected;
  return d;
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
    nu.set<int>(L::kNurb_pntsu, rows > 0 ? count / rows : count);
    nu.set<int>(L::kNurb_pntsv, rows);
    Rec array;
    if (!d.no_points && count > 0) {
      const std::size_t size = static_cast<std::size_t>(count) * L::kBPointSize;
      Rec block = host.alloc(size + kGuardBytes);
      Rec guard{block.p + size, kGuardBytes};
      std::memset(guard.p, static_cast<int>(kGuardByte), kGuardBytes);
      c.guards.push_back(guard);
      array = Rec{block.p, size};
      for (int i = 0; i < count; ++i) {
        Rec bp{array.p + static_cast<std::size_t>(i) * L::kBPointSize, L::kBPointSize};
        const Co& p = d.points[static_cast<std::size_t>(i)];
        const float vec[4] = {p[0], p[1], p[2], 1.0f};
        bp.set_floats(L::kBPoint_vec, vec, 4);
        const bool selected = static_cast<std::size_t>(i) < d.selected.size() && d.selected[static_cast<std::size_t>(i)] != 0;
        bp.set<short>(L::kBPoint_f1, selected ? static_cast<short>(L::kSELECT) : short{0});
      }
    }
    nu.set_ptr(L::kNurb_bp, array);
    Host::list_append(c.curve, L::kCurve_nurb, nu);
    c.nurbs.push_back(nu);
    c.points.push_back(array);
  }
  return c;
}

Rec make_curve_object(Host& host, const std::string& name, const Rec& data, short type) {
  Rec ob = host.make_object(name, type);
  ob.set_ptr(L::kObject_data, data);
  return ob;
}

}  // namespace th
