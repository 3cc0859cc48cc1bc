// Even respacing of curve objects: every run of consecutive selected
// control points of a non-Bezier spline laid onto a smooth curve through
// the run's own points, at equal arc length. The first and last point of a
// run keep their places; unselected points, Bezier splines, the fourth float
// of each point, the selection flags and the curve's shape keys stay as
// they are.
//
// The working curve is the curve tool's first record, curve_block_0: it
// keeps the last run's nodes and samples afterwards. Before it is borrowed
// the curve tool lets go of it (curve_tool_release_first_record), since the
// record's node storage may move when it grows; a curve edit in progress
// then ends (its curves can no longer be applied or dragged). The respacing samples each
// section three times; the per-section counts of a curve edit are kept.
//
// Reads Object.type, .data, Curve.nurb, Nurb.next, .type, .pntsu, .pntsv,
// .bp, BPoint.f1, .vec; writes x, y, z of BPoint.vec of selected points only.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/path_point.h"

// The points handed to the even respacing for a run of three or more
// points, with the coordinates of that run's points; empty at load, and
// kept (never read) between calls.
extern constinit std::vector<PathPoint> respacing_targets;

// The samples the respacing takes per section between two points.
inline constexpr int respace_samples_per_section = 3;

// Clears the links that the curve start hangs on path ends and curve end
// nodes, drops current_point when it points into curve_block_0's nodes, and,
// when the curve tool built the records, begins a new edit (the handle
// tool's drag state back at its load values, so that it reloads its
// pointers), as a tool start does.
void curve_tool_release_first_record();

// ob: a curve or surface object (OB_CURVE, OB_SURF); another type or no
// data changes nothing. A run of one point is reported (the box of 贝兹3)
// and stays; a run of two stays.
void curve_respace_selected_runs(Object* ob);
