// Writes vertex positions (MVert.co or KeyBlock.data) through the path
// points' coords only.
#include "BlenderLib/mesh/path_point_ops.h"

#include <algorithm>

#include "KestoLib/math/plane_helpers.h"
#include "KestoLib/math/respace.h"

void 均点(const std::vector<卍Vector>& polyline, std::vector<PathPoint>& r_points) {
  respace_even_points(polyline, r_points);
}

namespace {

// The positions of the list being flattened, kept with their storage
// between starts.
constinit PositionUndo flatten_undo;

}  // namespace

void project_path_points_to_plane(const float normal[3], const 卍Vector& origin,
                                  std::vector<PathPoint>& r_points) {
  flatten_undo.begin();
  for (const PathPoint& p : r_points) {
    if (p.coords != nullptr) flatten_undo.keep(p.coords);
  }
  project_points_to_plane(normal, origin, r_points);
  for (const PathPoint& p : r_points) {
    if (p.coords != nullptr) flatten_undo.check(p.coords);
  }
  if (flatten_undo.non_finite()) flatten_undo.undo();
  flatten_undo.begin();
}

void PositionUndo::undo() const {
  for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) std::copy(k->old, k->old + 3, k->at);
}
