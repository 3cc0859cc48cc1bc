// Writes vertex positions (MVert.co or KeyBlock.data) through the path
// points' coords only.
#include "BlenderLib/mesh/path_point_ops.h"

#include "KestoLib/math/plane_helpers.h"
#include "KestoLib/math/respace.h"

void 均点(const std::vector<卍Vector>& polyline, std::vector<PathPoint>& r_points) {
  respace_even_points(polyline, r_points);
}

void project_path_points_to_plane(const float normal[3], const 卍Vector& origin,
                                  std::vector<PathPoint>& r_points) {
  project_points_to_plane(normal, origin, r_points);
}
