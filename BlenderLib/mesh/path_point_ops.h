// The even respacing and the plane projection of the core library applied
// to path points: positions are read through each point's coords and the
// placed points are written back with path_point_set_position, so they land
// in the mesh vertices or in the active shape key.
#pragma once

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
// unit normal (see the 卍Vector form).
void project_path_points_to_plane(const float normal[3], const 卍Vector& origin,
                                  std::vector<PathPoint>& r_points);
