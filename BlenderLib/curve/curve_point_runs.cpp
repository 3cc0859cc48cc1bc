// Reads Object.data, Curve.nurb, Nurb.next, .type, .pntsu, .pntsv, .bp,
// BPoint.f1; keeps the addresses of BPoint.vec. Writes nothing of the host.
#include "BlenderLib/curve/curve_point_runs.h"

#include "BlenderLib/curve/curve_positions.h"
#include "KestoLib/container/containers.h"

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Bezier splines are counted too, since the result lists hold one element per spline in list
// order.
int spline_count(const Curve* cu) {
  int n = 0;
  if (cu == nullptr) return n;
  for (const Nurb* nu = static_cast<const Nurb*>(cu->nurb.first); nu != nullptr; nu = nu->next) ++n;
  return n;
}

// The runs of one spline while it is walked.
struct RunWalk {
  std::vector<std::vector<int>> closed;
  std::vector<int> building;

  // The run is pushed even when it is empty; the copy lets building be cleared and reused.
  void close() {
    closed.push_back(building);
    building.clear();
  }
};

// With 6 points in one row and 1, 2 and 4 selected, point 4 differs from after_last (3) and closes
// {1, 2}; index 5 ends the row and closes {4}. A count of 0 closes nothing.
void walk_spline(const Nurb& nu, int count, RunWalk& walk) {
  const int first_row_end = nu.pntsu - 1;
  int after_last = -1;  // the index just after the last selected point; -1 before the first
  for (int i = 0; i < count; ++i) {
    if ((nu.bp[i].f1 & SELECT) != 0) {
      if (after_last != -1 && i != after_last) walk.close();
      walk.building.push_back(i);
      after_last = i + 1;
    }
    if (i == first_row_end) walk.close();
  }
}

PathPoint run_point(BPoint& bp) {
  PathPoint p;
  p.coords = bp.vec;
  return p;
}

// The path points keep the address of each BPoint's vec, so a write through coords moves the
// host's point. The indices are copied in the same run order.
void hand_over(Nurb& nu, const RunWalk& walk, std::vector<SplineSelection>& r_runs,
               std::vector<std::vector<int>>* r_indices) {
  const int run_count = static_cast<int>(walk.closed.size());
  r_runs.resize(at(run_count));
  for (int j = 0; j < run_count; ++j) {
    const std::vector<int>& run = walk.closed[at(j)];
    std::vector<PathPoint>& points = r_runs[at(j)].run_points;
    points.resize(run.size());
    for (std::size_t k = 0; k < run.size(); ++k) points[k] = run_point(nu.bp[run[k]]);
  }
  if (r_indices != nullptr) *r_indices = walk.closed;
}

}  // namespace

void collect_selected_point_runs(Object* ob, SplineRunLists& r_runs, SplineRunIndexLists* r_indices) {
  const Curve* cu = curve_of_object(ob);
  const int n = spline_count(cu);
  resize_reserve(n, r_runs);
  if (r_indices != nullptr) resize_reserve(n, *r_indices);
  // Both lists are already resized here, so a NULL curve leaves them with no elements.
  if (cu == nullptr) return;

  RunWalk walk;
  int s = 0;
  for (Nurb* nu = static_cast<Nurb*>(cu->nurb.first); nu != nullptr; nu = nu->next, ++s) {
    // The loop header still advances s, which keeps later splines at their own elements.
    if (nu->type == CU_BEZIER) continue;
    walk.closed.clear();
    // On a surface the last run can still be open after the walk; without this it would leak into
    // the next spline.
    walk.building.clear();
    walk_spline(*nu, nurb_bpoint_count(*nu), walk);
    if (walk.closed.empty()) continue;
    hand_over(*nu, walk, r_runs[at(s)], r_indices != nullptr ? &(*r_indices)[at(s)] : nullptr);
  }
}
