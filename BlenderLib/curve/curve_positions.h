// Where the control points of a curve object's splines keep their
// positions: BPoint.vec, or the curve's active shape key.
//
// Key layout (Blender 2.80): KeyBlock.data holds the splines of Curve.nurb
// one after the other, in elements of three floats (Key.elemsize 12) that
// KeyBlock.totelem counts: 4 elements (12 floats: left handle, point, right
// handle, then tilt, radius and a pad) per BezTriple of a Bezier spline,
// 2 elements (6 floats: x, y, z, tilt, radius, pad) per BPoint of any other
// spline. A key whose element size or count does not fit the curve's splines
// belongs to other data: it is not used, and nothing is read or written
// through it.
//
// Only splines stored as BPoint arrays (Nurb.type other than CU_BEZIER) have
// their points listed; Bezier splines only take their room in the key.
//
// Reads Object.type, .data, .shapenr, Curve.nurb, .key, Nurb.next, .type,
// .pntsu, .pntsv, .bp, BPoint.f1, Key.elemsize, .block, KeyBlock.next,
// .totelem, .data; writes nothing (the callers write through the addresses).
#pragma once

#include <cstdint>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

// The elements of one point in a curve key, and the floats of one element.
inline constexpr int curve_key_elements_per_beztriple = 4;
inline constexpr int curve_key_elements_per_bpoint = 2;
inline constexpr int curve_key_floats_per_element = 3;

// The data of a curve (or surface) object, or NULL for a NULL object or an
// object without data. The type is not checked.
Curve* curve_of_object(const Object* ob);

// The points of a spline's BPoint array (pntsu x pntsv); 0 for a spline
// without one, and for counts that are negative or overflow an int.
int nurb_bpoint_count(const Nurb& nu);

// The elements a 2.80 key of the curve holds: 4 per BezTriple of every
// Bezier spline (pntsu of them), 2 per BPoint of every other spline.
std::int64_t curve_key_element_count(const Curve& cu);

// One control point of a non-Bezier spline.
struct CurvePointRef {
  float* co = nullptr;  // x, y, z in object space: BPoint.vec or the key's element
  bool selected = false;  // BPoint.f1 has SELECT (low byte)
};

// The points of every non-Bezier spline of ob's curve, spline by spline in
// list order, each spline's points in array order, addressed by the
// position rule: the active key block (Object.shapenr - 1 of Curve.key)
// when there is one, else BPoint.vec.
// Outputs: r_points, emptied first.
// Result: false, with one console line and r_points empty, when the active
// key block does not fit the curve (element size other than 12, no data, or
// a totelem other than curve_key_element_count); true otherwise, also for a
// curve without points.
bool curve_point_positions(Object* ob, std::vector<CurvePointRef>& r_points);
