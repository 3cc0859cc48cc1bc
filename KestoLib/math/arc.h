// 卍画圆: the arc record of one edge path, the circular arc from the path's
// first vertex through a middle handle to its last vertex, with its samples
// and the draw sets that carry the handle and the sampled arc to the
// overlay. Everything is in world space; only x, y, z of the vector fields
// carry meaning, their w is 0.
//
// The arc build fills the three points and calls the sampler; the handle
// tool moves middle_point along middle_travel and calls it again with -1;
// every call recomputes the derived fields from the three points.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <cstdint>
#include <vector>

#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"
#include "KestoLib/画画/palette.h"

struct 卍画圆 {
  char* name = nullptr;       // ANSI heap text naming the record, owned for the life of the process
  std::int32_t path_index = -1;  // the path (0 to 3) whose arc this is
  卍Vector start_point{};
  卍Vector middle_point{};    // the arc passes through it
  卍Vector end_point{};
  卍Vector centre{};          // of the circle through the three points
  卍Vector arc_normal{};      // unit normal of the arc's plane: the sampler turns about it
  卍Vector radius_vector{};   // start_point - centre
  卍Vector start_from_middle{};  // start_point - middle_point
  卍Vector end_from_middle{};    // end_point - middle_point
  卍Vector middle_travel{};   // unit direction the handle tool moves middle_point along
  float angle = 0.0f;         // opening angle from start through middle to end, radians
  float angle_step = 0.0f;    // angle / i总段数
  float radius = 0.0f;        // length of radius_vector
  std::int32_t i总段数 = -1;  // arc segments; the samples are one more
  bool degenerate = false;    // the three points define no circle: the samples are a straight line
  std::vector<卍Vector> V丅圆点;  // the samples, start_point to end_point
  // Globals of this type must be built after the palette (tier
  // TARNIX_INIT_CORE_DERIVED or later).
  卍Vector colour = colour_steel_blue;
  PointDrawSet handle_set;    // the middle handle
  LineDrawSet 画线;            // one two-point segment per pair of consecutive samples

  // Places the samples; see the free function below.
  void arc_sample_points(const int* segments, 卍Vector* r_centre_copy);
};

// Below this opening angle (2 degrees, radians) an arc is drawn and applied
// as its straight chord: its sagitta (under 1.6e-4 of the radius) is below
// the error of the table-driven rotation (about 1e-3 of the radius).
inline constexpr double arc_straight_angle = 0.0349066;
// Below this opening angle (10 degrees, radians) the last samples of an arc
// may overshoot its end by the tables' error; they are checked and
// respaced.
inline constexpr double arc_flat_angle = 0.1745329;

// The centre of the circle through three points.
// Inputs:
//   p1, p2, p3  the points (x, y, z)
// Outputs:
//   r_centre    x, y, z of the centre (w 0), written only on success
//   r_radius    NULL, or receives |centre - p2|
// Result: 1 when written; -1 when the three points have equal y and equal z
// (silently); -2 when they lie in line in the order p1, p2, p3, p2 on p1
// included (with a console line), or in line in another order or with p3
// on p1 or p2 (silently). Nothing is written on a negative result.
int circle_from_three_points(const 卍Vector& p1, const 卍Vector& p2, const 卍Vector& p3, 卍Vector& r_centre,
                             float* r_radius);

// Samples the record's arc from start_point through middle_point to
// end_point.
// Inputs:
//   segments       not NULL; -1 keeps the record's i总段数, anything else
//                  becomes it (even a bad count, which is then reported)
//   r_centre_copy  NULL, or receives the centre's x, y, z
// Writes V丅圆点 (i总段数 + 1 samples), centre, radius_vector, radius,
// degenerate, and on a circle start_from_middle, end_from_middle,
// arc_normal, angle and angle_step; rebuilds 画线 in the record's colour.
// Three points on no circle (in line, or two of them equal) and arcs
// opening less than arc_straight_angle give evenly spaced samples on the
// straight segment from start to end. A count below 2 is reported on the
// console and changes nothing else.
void arc_sample_points(卍画圆& arc, const int* segments, 卍Vector* r_centre_copy);
