// The even respacing and the plane projection of the core library applied
// to path points: positions are read through each point's coords and the
// placed points are written back with path_point_set_position, so they land
// in the mesh vertices or in the active shape key.
#pragma once

#include <cmath>
#include <vector>

#include "BlenderLib/mesh/path_point.h"
#include "KestoLib/math/point_access.h"
#include "KestoLib/math/vector.h"

template <>
struct point_access<PathPoint> {
  static 卍Vector position(const PathPoint& p) { return path_point_position(p); }
  static void set_position(PathPoint& p, const 卍Vector& v) { path_point_set_position(p, v); }
};

// Places the points' vertices on the polyline at equal arc length, the first
// and last on its ends (see the 卍Vector form).
// Inputs:
//   polyline  #P positions, the same space as the points' coordinates
//   r_points  #Q >= 2 path points; their vertices are moved
void 均点(const std::vector<卍Vector>& polyline, std::vector<PathPoint>& r_points);

// Moves the vertex of every point onto the plane through origin with the
// unit normal (see the 卍Vector form). Where a projected position would not
// be finite (coordinates past the float range), every vertex of the list
// keeps its position.
void project_path_points_to_plane(const float normal[3], const 卍Vector& origin,
                                  std::vector<PathPoint>& r_points);

// Vertex positions as they stood before a start or an apply wrote them, in
// the order kept, so that a write that is not finite (coordinates past the
// float range) is taken back together with the rest of its path or fill.
class PositionUndo {
 public:
  void begin() {
    kept_.clear();
    non_finite_ = false;
  }
  // Before x, y, z at `at` are written.
  void keep(float* at) { kept_.push_back(Kept{at, {at[0], at[1], at[2]}}); }
  // After they were: notes whether they are finite.
  void check(const float* at) {
    if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2])) non_finite_ = true;
  }
  bool non_finite() const { return non_finite_; }
  // Every kept position back, the last kept first, so that a vertex kept
  // twice ends at what it held before the first write.
  void undo() const;

 private:
  struct Kept {
    float* at;
    float old[3];
  };

  std::vector<Kept> kept_;
  bool non_finite_ = false;
};
