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
// them are selected. A Bezier spline's points are the centres of BezTriples
// at Nurb.bezt (bp NULL), each with its handles 0.25 before and after it
// along x, tilt 0 and radius 1; every other spline's are BPoints at
// Nurb.bp (bezt NULL).
struct SplineDesc {
  short type = kCU_POLY;
  std::vector<Co> points;
  std::vector<int> selected;  // 1: SELECT in f1 (of a BezTriple: f1, f2 and f3); missing entries 0
  int pntsv = 1;              // rows; pntsu = points / pntsv
  bool no_points = false;     // bp and bezt NULL (damaged data), counts kept
};

// A one-row poly spline with a point per entry of selected, point i at
// (i, 0, 0).
SplineDesc poly_spline(const std::vector<int>& selected);

struct CurveRecs {
  Rec curve;
  std::vector<Rec> nurbs;   // in list order
  std::vector<Rec> points;  // each spline's BPoint array, an empty Rec without one
  std::vector<Rec> bezts;   // each spline's BezTriple array, an empty Rec without one
  std::vector<Rec> guards;
  // After add_curve_shape_key: the Key, its blocks (the first is the refkey)
  // and their data.
  Rec key;
  std::vector<Rec> key_blocks;
  std::vector<Rec> key_data;

  Rec bpoint(int spline, int i) const;
  Rec beztriple(int spline, int i) const;
  // vec[0..2] of a point.
  Co co(int spline, int i) const;
  // The address of a point's vec.
  const float* vec(int spline, int i) const;
  bool guards_intact() const;

  // Where a point's element starts in a key block's data, in floats: the
  // splines before it take 12 floats per BezTriple and 6 per BPoint.
  std::size_t key_float_index(int spline, int i) const;
  // x, y, z of a point's element in key block `block`.
  Co key_co(int block, int spline, int i) const;
};

// A Curve "CU" + name with the splines linked into Curve.nurb; key NULL.
// Nurb.pntsu, .pntsv, .type and .bp are written, and BPoint.vec and .f1; the
// other bytes of the records keep the host's fill.
CurveRecs make_curve(Host& host, const std::string& name, const std::vector<SplineDesc>& splines);

// An object of type (OB_CURVE by default) whose data is the curve, or NULL
// data for an empty Rec.
Rec make_curve_object(Host& host, const std::string& name, const Rec& data, short type = layout::kOB_CURVE);

// A shape key block of the curve in Blender 2.80's layout, appended to the
// curve's Key (made on the first call, with elemsize 12; the first block
// becomes the refkey): per spline in list order, 12 floats per BezTriple
// (its three vec rows, tilt, radius, 0) and 6 per BPoint (x, y, z, tilt 0,
// radius 1, 0), taken from the points as they are now and moved by offset;
// totelem = its elements of three floats (4 per BezTriple, 2 per BPoint).
// The data is followed by a guard. Returns the block.
Rec add_curve_shape_key(Host& host, CurveRecs& cu, const Co& offset = {0.0f, 0.0f, 0.0f});

}  // namespace th
