// 均点: even respacing of a polyline. Every arc and curve is respaced with it
// before it is drawn or applied.
//
// The routine is generic over the element of the output list (see
// point_access.h); the core instantiates it for 卍Vector, the host data for
// its path points, whose positions live in the mesh.
//
// Scratch: one set of module lists shared by every use; not re-entrant.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <cmath>
#include <vector>

#include "KestoLib/math/point_access.h"
#include "KestoLib/math/vector.h"

// The copy of the input polyline that the walk reads, so that the input may
// be the output list itself. Empty between uses. (Its usual name has a
// full-width tilde after V丅, which clang does not take in an identifier.)
extern constinit std::vector<卍Vector> V丅_点copyG;
// Element i: length of segment i, from point i - 1 to point i; 0 is not read.
extern constinit std::vector<float> V冖每段实G;
// Element i: running sum of the segment lengths up to point i; 0 is not read.
extern constinit std::vector<float> respace_cumulative_lengths;
// Element i - 1: point i - 1 minus point i (pointing back along the polyline).
extern constinit std::vector<卍Vector> respace_segment_vectors;

// An end point of the output closer than this on every axis to the
// polyline's end keeps its own value, so that respacing an already placed
// path does not nudge its end vertices by rounding.
inline constexpr float respace_end_tolerance = 1e-4f;

// Copies points into the scratch and measures its segments (single
// precision, in list order), with the reports on too few points. False when
// points is empty (reported in a box): there is nothing to respace onto.
bool respace_measure(const std::vector<卍Vector>& points);
// The same without the copy, for a polyline that is not the output.
bool respace_measure_in_place(const std::vector<卍Vector>& points);

// The console line of a polyline whose points all coincide.
void respace_report_zero_segment();

// Target distance of output point j: j steps from the start. Formed from j
// rather than summed step by step, so that long outputs do not drift off the
// polyline's length by rounding.
inline float respace_target(float step, int j) {
  return static_cast<float>(static_cast<double>(step) * static_cast<double>(j));
}

// q takes p's position unless it is already within respace_end_tolerance of
// it on every axis.
template <class T>
void respace_set_end(T& q, const 卍Vector& p) {
  const 卍Vector old = point_access<T>::position(q);
  if (std::fabs(old.x - p.x) >= respace_end_tolerance || std::fabs(old.y - p.y) >= respace_end_tolerance ||
      std::fabs(old.z - p.z) >= respace_end_tolerance) {
    point_access<T>::set_position(q, p);
  }
}

// Places the points of r_points on the polyline at equal arc length.
// Inputs:
//   polyline  #P points (any space; the output is in the same space)
// Outputs:
//   r_points  #Q points, #Q set by the caller (2 or more); x, y, z are
//             rewritten, the first and last on the polyline's ends (within
//             respace_end_tolerance), the others at equal arc length
//             between them. May be the same list as polyline.
// Segments of zero length (duplicated points) are stepped over. A polyline
// whose points all coincide puts every output point on that point, with a
// console line. One point: a console line, and only the output's ends move
// onto it. No points: a report box, the output unchanged. An output of
// fewer than 2 points is left unchanged. Nothing is written past the
// output's last point.
template <class T>
void respace_even_points(const std::vector<卍Vector>& polyline, std::vector<T>& r_points) {
  // Only a polyline that is the output list itself needs the copy.
  const bool output_is_input = static_cast<const void*>(&polyline) == static_cast<const void*>(&r_points);
  if (!(output_is_input ? respace_measure(polyline) : respace_measure_in_place(polyline))) return;
  const std::vector<卍Vector>& p_list = output_is_input ? V丅_点copyG : polyline;
  const int n = static_cast<int>(p_list.size());
  // Plain pointers: the writes of the output would otherwise make the
  // compiler load every list's start again (the module is built without
  // strict aliasing).
  const 卍Vector* const p = p_list.data();
  const float* const lengths = V冖每段实G.data();
  const float* const cumulative = respace_cumulative_lengths.data();
  const 卍Vector* const backs = respace_segment_vectors.data();
  const int m = static_cast<int>(r_points.size());
  if (m < 2) {
    V丅_点copyG.clear();
    return;
  }

  T* const out = r_points.data();
  const float total = n >= 2 ? cumulative[n - 1] : 0.0f;
  const float step = total / static_cast<float>(m - 1);
  respace_set_end(r_points[0], p[0]);

  // Output point j is placed on the first segment whose running length
  // reaches its target, d back from that segment's end point.
  int j = 1;
  bool coincident = false;
  float target = respace_target(step, j);
  for (int i = 1; i < n && j < m && !coincident; i++) {
    // A segment whose running length falls short of the next target holds
    // no output point (the first test below, made without its loads).
    if (cumulative[i] - target < 0.0f) continue;
    const float length = lengths[i];
    const 卍Vector& back = backs[i - 1];
    for (;;) {
      const float d = cumulative[i] - respace_target(step, j);
      if (d < 0.0f) break;
      if (length == 0.0f) {
        // A duplicated point: its target was reached at the segment's start
        // and is placed on the next segment. Only when every point
        // coincides is there no next segment to place anything on.
        if (total == 0.0f) {
          respace_report_zero_segment();
          for (; j < m - 1; j++) point_access<T>::set_position(out[j], p[0]);
          coincident = true;
        }
        break;
      }
      const float f = d / length;
      point_access<T>::set_position(out[j],
                                    卍Vector{p[i].x + f * back.x, p[i].y + f * back.y, p[i].z + f * back.z, 0.0f});
      j++;
      // The next target lies on this segment too only when it is strictly
      // inside it; one exactly at its end point is placed from the next.
      if (!(d > step) || j >= m) break;
    }
    target = respace_target(step, j);
  }

  respace_set_end(r_points[m - 1], p[n - 1]);
  V丅_点copyG.clear();
}

// The core instance: r_points a list of 卍Vector.
void 均点(const std::vector<卍Vector>& polyline, std::vector<卍Vector>& r_points);
