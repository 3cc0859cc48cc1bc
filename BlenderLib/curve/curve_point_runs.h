// Runs of selected control points on the splines of a curve object: the
// maximal stretches of consecutive selected points of one spline, handed
// over as path points at the points' coordinates, so that the curve tools
// move the host's control points through the same records as mesh vertices.
//
// Only splines stored as BPoint arrays (poly and NURBS) are read; Bezier
// splines are skipped. Cyclic splines are not joined across their ends: a
// run never wraps.
//
// Reads Object.data, Curve.nurb, Nurb.next, .type, .pntsu, .pntsv, .bp,
// BPoint.f1; keeps the addresses of BPoint.vec. Writes nothing of the host.
#pragma once

#include <cstddef>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_point.h"

// Capacity of a run's lists from construction.
inline constexpr int spline_selection_list_capacity = 8;

// An element of SplineSelection's spare list: 24 bytes, never read.
struct SplineSelectionSpare {
  std::byte bytes[24] = {};
};

// One run of selected points of a spline.
struct SplineSelection {
  int index = -1;                                // not set by the collector
  std::byte spare_block[32] = {};                // not read
  std::vector<SplineSelectionSpare> spare_list;  // empty, not read
  // One record per point of the run, in point order: vertex_index and tag
  // -1, coords at the BPoint's vec (x, y, z, object space), links NULL.
  std::vector<PathPoint> run_points;

  SplineSelection() {
    spare_list.reserve(spline_selection_list_capacity);
    run_points.reserve(spline_selection_list_capacity);
  }
};

// Runs per spline: one element per spline of Curve.nurb, in list order.
using SplineRunLists = std::vector<std::vector<SplineSelection>>;
// Point indices into Nurb.bp per spline and run.
using SplineRunIndexLists = std::vector<std::vector<std::vector<int>>>;

// Finds the runs of selected points (BPoint.f1 with SELECT) of every spline.
// Inputs:
//   ob         an object whose data is a Curve (OB_CURVE, also OB_SURF);
//              NULL data counts as a curve without splines
// Outputs:
//   r_runs     resized to the S splines (storage for 1.2 S when short); the
//              element of a spline that closed at least one run is resized
//              to its R runs, run j's run_points holding run j's points
//   r_indices  NULL, or resized likewise; its element of such a spline holds
//              R index lists
// The elements of Bezier splines and of splines without points (pntsu or
// pntsv 0, or no BPoint array) are left as they were.
//
// A run ends at a gap in the selection and at the last point of the first
// row (index pntsu - 1), where the run being built is closed even when
// empty: a one-row spline (every poly or NURBS curve) yields its runs in
// point order, one empty run when nothing is selected. Beyond the first row
// (surfaces) a run is closed only where a selected point follows a gap, so
// the run still open after the last point is not handed over.
// The records stay valid while the host's BPoint arrays stay where they are.
void collect_selected_point_runs(Object* ob, SplineRunLists& r_runs, SplineRunIndexLists* r_indices);
