// The curve of one selected edge path: a chain of smooth cubic Bezier
// sections through nodes laid on the path, in world space, with the overlay
// entries that show it; and the rebuild the handle tool runs after it moved
// the nodes.
//
// Reads the path's vertex positions through PathPoint.coords (the active
// shape key's data or MVert.co); writes them only when the build flattens
// the path onto its plane (see curve_build_current_path).
#pragma once

#include "KestoLib/math/curve_nodes.h"
#include "tools/圆弧/tool_settings.h"

// The most samples a curve is built with ("ip每节曲段数" is lowered to stay
// within it, down to 1 per section): each sample is kept and drawn.
inline constexpr int curve_max_samples = tool_max_samples;

// Node spacing the build uses for the stored setting: the value when it is 1
// or more; 1 (every path point a node) for a missing setting (-1), 0 or a
// negative value.
int curve_node_spacing(int stored);

// Builds the curve of 网传G.current_block into current_curve.
// Inputs:
//   autoAxis   not 0: with exactly two paths (and planeMode not -1) the
//              block's plane normal first becomes the coordinate axis of
//              the object's space nearest to it
//   planeMode  -1 moves every vertex of the path onto the plane through its
//              first vertex with the block's plane normal; otherwise that
//              happens only with exactly two paths
//   spacing    the stored "ip乚隔数": a node on every spacing-th path point
//              (below 1 counts as 1). When that gives fewer than 3 nodes, or
//              more nodes than points, every point becomes a node. The last
//              point always gets one: a node is added on it when the path
//              runs on at most spacing / 2.5 points past the last regular
//              node (a short last section), else that node moves onto it.
//   segments   the stored "ip每节曲段数": samples per Bezier section (below 1
//              counts as 1; lowered to keep within curve_max_samples);
//              every section of this curve gets this count, so a changed
//              setting reaches all of them at the next start
// The nodes are then slid along a first smooth curve through them to equal
// arc length (the end nodes stay on the path's ends) and the final curve is
// laid through them. A curve of two nodes is the straight segment between
// them (no handles).
// Writes into current_curve (world space): the nodes (positions and
// handles; nodes an earlier build left keep their weights, new ones get 1;
// the links are the start's),
// placed_nodes, sample_count ((placed_nodes - 1) x samples per section),
// node_flags (the two end nodes), samples (node 0, then each section's
// samples, ending on each node), line_set (curve_rebuild's polylines) and
// handle_set (one point per node at the node's index; an x or y exactly 0
// stored as 1e-5). Also tool_world_plane_normals[block_index] and the face
// over the path's chord, entry block_index of 画厶囗G. The block keeps its
// plane normal in object space.
// Preconditions: current_block and current_curve name the path's block and
// record, the record's colour is set, tool_object_matrix holds the object's
// world matrix. A block without points builds nothing.
// Result: always true.
bool curve_build_current_path(const int* autoAxis, const int* planeMode, int spacing, const int* segments);

// The handle tool's rebuild of a curve whose nodes it moved (world space in
// and out): handles and samples through the nodes as they are, the end
// nodes flagged, the drawn polylines and the handle points. It keeps the
// per-section sample counts that exist (section_sample_counts, shared with
// the start's builds), so the counts stay as they were within one edit;
// sections beyond them get segments (below 1 counts as 1). Nodes are never
// moved, added or removed.
// The sections the nodes moved or re-weighted since the last rebuild of
// the same record do not reach are kept, when every sample, row and handle
// outside them is still what that rebuild wrote: the result is bit for bit
// that of curve_rebuild_all.
void curve_rebuild(卍贝兹2次& curve, int segments);

// curve_rebuild computing every section, handle and barb afresh, whatever
// an earlier rebuild of the record left: the reference the tests hold the
// rebuild's reuse against.
void curve_rebuild_all(卍贝兹2次& curve, int segments);

// The next curve_rebuild of curve reuses nothing of the last one (a new
// build of the record).
void curve_rebuild_forget(const 卍贝兹2次& curve);

// The drawn curve (direction_barbs): one polyline per sample segment of
// curve.samples into curve.line_set, from the previous sample to the sample
// and on into two barbs at the sample, each a fifth of the segment long,
// turned back by 45 degrees and a quarter turn apart about the tangent.
// The list holds exactly as many rows as there are samples; a segment
// shorter than 1e-6 keeps the barbs its row had. The colour is the
// record's.
void curve_draw_direction_barbs(卍贝兹2次& curve);

// The handle points: one per node, at the node's index in handle_set (its
// colour cyan). A node with x or y exactly 0 is stored as 1e-5 there, so the
// handle index stays the node index. Nodes past the set's list are dropped.
void curve_write_handles(卍贝兹2次& curve);
