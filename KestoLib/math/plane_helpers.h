// Plane helpers of the path tools: the nearest coordinate axis of a plane
// normal, a polygon shrunk toward its centroid, and the projection of curve
// nodes or of path points onto a plane.
//
// The point projection is generic over the list element (see
// point_access.h); the core instantiates it for 卍Vector, the host data for
// its path points, whose writes land in the mesh.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <vector>

#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/math/point_access.h"
#include "KestoLib/math/vector.h"

// Replaces a plane normal by the coordinate axis nearest to it, always the
// positive one (the sign of the normal is not kept).
// Inputs:
//   normal  any length; x, y, z are rewritten, w is kept
//   r_copy  NULL, or receives the same x, y, z
// A tie keeps X over Y and Z, and Y over Z. A normal whose squared length is
// below geo_zero_length_squared has no direction: a report box, and neither
// normal nor r_copy changes.
void 自动XYZ轴(卍Vector& normal, 卍Vector* r_copy);

// The polygon with each point moved toward the centroid of its points, to
// factor times its old distance (the tools pass 0.999 to draw a face just
// inside its outline). x, y, z move, w is kept; a point within
// geo_min_normalize_length of the centroid lands on it.
// Inputs:
//   polygon  #N points, N >= 2 (fewer: a report box and the polygon as given)
// Result: #N points.
std::vector<卍Vector> V丅Δ缩小面(const std::vector<卍Vector>& polygon, float factor);

// Moves each point p of a list onto the plane through origin with the unit
// normal (not checked): p += a x normal with a = -(normal . (p - origin)) in
// single precision. A point for which a is exactly 0 is not written at all,
// so a point on the plane stays bit for bit.
inline float plane_offset_along_normal(const float normal[3], const 卍Vector& origin, const 卍Vector& p) {
  const float dot =
      normal[0] * (p.x - origin.x) + normal[1] * (p.y - origin.y) + normal[2] * (p.z - origin.z);
  return -dot;
}

template <class T>
void project_points_to_plane(const float normal[3], const 卍Vector& origin, std::vector<T>& r_points) {
  for (T& point : r_points) {
    const 卍Vector p = point_access<T>::position(point);
    const float a = plane_offset_along_normal(normal, origin, p);
    if (a == 0.0f) continue;
    point_access<T>::set_position(point, vec_from_float3(p.x + a * normal[0], p.y + a * normal[1], p.z + a * normal[2]));
  }
}

// The core instance: the points of a list of 卍Vector.
void project_path_points_to_plane(const float normal[3], const 卍Vector& origin, std::vector<卍Vector>& r_points);

// The positions of the curve's nodes 0 to isize - 1 (through bezier2_at,
// whose range reports apply), as above; handles are not moved.
void project_curve_nodes_to_plane(const 卍Vector& normal, const 卍Vector& origin, 卍贝兹2次& curve);
