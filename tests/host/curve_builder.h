// The test host's curves: Blender 2.80 Curve records with their Nurb
// splines and BPoint control points, and curve objects. Laid out from
// host_layout.h only.
//
// Every BPoint array is followed by a guard of kGuardBytes bytes holding
// kGuardByte (as behind the mesh arrays), outside the array's Rec.
#pragma once

#include <string>
#include <vector>

#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"

namespace th {

// Nurb.type values.
constexpr short kCU_POLY = 0;
constexpr short kCU_BEZIER = 1;
constexpr short kCU_NURBS = 4;

// One spline: its type, its points (vec x, y, z with weight 1) and which of
// them are selected.
struct SplineDesc {
  short type = kCU_POLY;
  std::vector<Co> points;
  std::vector<int> selected;  // 1: SELECT in f1; missing entries 0
  int pntsv = 1;              // rows; pntsu = points / pntsv
  bool no_points = false;     // bp NULL (Bezier splines, damaged data), counts kept
};

// A one-row poly spline with a point per entry of selected, point i at
// (i, 0, 0).
SplineDesc poly_spline(const std::vector<int>& selected);

struct CurveRecs {
  Rec curve;
  std::vector<Rec> nurbs;   // in list order
  std::vector<Rec> points;  // each spline's BPoint array, an empty Rec without one
  std::vector<Rec> guards;

  Rec bpoint(int spline, int i) const;
  // vec[0..2] of a point.
  Co co(int spline, int i) const;
  // The address of a point's vec.
  const float* vec(int spline, int i) const;
  bool guards_intact() const;
};

// A Curve "CU" + name with the splines linked into Curve.nurb; key NULL.
// Nurb.pntsu, .pntsv, .type and .bp are written, and BPoint.vec and .f1; the
// other bytes of the records keep the host's fill.
CurveRecs make_curve(Host& host, const std::string& name, const std::vector<SplineDesc>& splines);

// An object of type (OB_CURVE by default) whose data is the curve, or NULL
// data for an empty Rec.
Rec make_curve_object(Host& host, const std::string& name, const Rec& data, short type = layout::kOB_CURVE);

}  // namespace th
