// The drag of a curve node: an end node (flagged in the curve's node_flags)
// first goes through the end-node steps, which keep the path planes up to
// date, then every grabbed node follows the cursor on its drag plane and the
// curve and its face are built again; last, in plane mode -1, an end node
// shared with the neighbouring path carries that path's curve with it and
// the curve is written into that path's vertices.
//
// Writes the neighbouring path's vertex positions through PathPoint.coords
// (the active shape key's data or MVert.co) in plane mode -1; reads the
// positions of every collected path through the same pointers.
#pragma once

#include <vector>

#include "BlenderLib/mesh/path_point.h"
#include "KestoLib/math/curve_nodes.h"

// The rebuild of a curve whose nodes a drag moved (or whose handle weights
// it changed): the curve build's curve_rebuild (tools/～/curve_build.h) with
// k samples for each section that has no count yet: handles, samples,
// end-node flags, the drawn polylines and the handle points. The drags pass
// the samples per section the step read.
void rebuild_curve_path(卍贝兹2次& curve, int k);

// Whether node index of current_curve is one of its end nodes (its flag in
// node_flags; a node outside the flags reads as 0). False without a curve.
bool grabbed_node_is_end(int index);

// Curve node index of current_curve was grabbed with this step's cursor
// ray: a new drag begins (the write-back's refusal under a singular object
// matrix is reported once per drag). Its drag plane: an inner node's is the
// path's plane through *current_point; an end node's goes through marked
// (the node as the marker shows it) and faces the cursor's ray of the grab,
// and holds for the whole drag, so that the node stays under a still mouse
// in any view. r_target := the cursor on that plane; unchanged without a
// hit.
void curve_drag_begin(int index, const 卍Vector& marked, 卍Vector& r_target);

// The end-node steps of one drag event, before drag_curve_node, when the
// grabbed node of current_curve is an end node and the cursor has left the
// pixel of the grab in this drag (else nothing: a press and release without
// a move change no node and no vertex). Their planes are taken once a drag,
// at the first event that runs them, before the drag writes a vertex, and
// kept to its end:
// 1. the plane normals of every collected path computed again from the
//    vertices (path_set_compute_normals) and their world copies refreshed;
// 2. plane mode (handle_step.plane_mode) -1: current_point := the node's
//    other end; any other mode with exactly two paths: with autoAxis the
//    current path's normal becomes the nearest axis of the object's space
//    (world copy refreshed), and current_point := the other end;
// 3. current_point := the other end also when it designates the grabbed
//    node itself, so that the plane never moves with the drag;
// 4. the curve's plane: the path's world normal through *current_point,
//    or, where that is the other end, through the vertex under it (world
//    space), which stays on the path's plane where an earlier drag left
//    that end off it (no plane point apart from the grabbed node, as on a
//    curve of one node: no plane). In plane mode -1, where the node sits
//    on the corner that carry_end_node_over writes, the plane follows that
//    corner: it goes through the path's first, middle and last vertex as
//    taken with the corner at the node (the plane as taken where the three
//    give none).
// drag_curve_node then flattens every node of the curve but its two ends
// onto that plane (a plane that follows the corner: from where the nodes
// were when it was taken), so that an event's result depends only on the
// cursor and the grab.
void drag_curve_end_node();

// One drag event of the grabbed node of current_curve (end_node: it is one
// of the curve's end nodes). The cursor's ray (cursor_ray_origin and
// cursor_ray_direction of this step) meets the drag plane (curve_drag_begin).
// The node, its handle point and the marker (row 0 of 画点G) move by the
// hit's move since the last event (drag_offset, the drag target replaced);
// without a hit nothing moves.
// An end node's curve is then flattened onto the plane of the end-node
// steps (drag_curve_end_node), once they have run in this drag. Then the
// curve is rebuilt (rebuild_curve_path with this step's samples per
// section) and its face written into entry current_path of 画厶囗G. Writes no
// vertex.
void drag_curve_node(bool end_node);

// After drag_curve_node, in plane mode -1, when the grabbed node is an end
// node linked to an end node L of the neighbouring path's curve, both path
// ends address the same vertex (one chain split at a corner; separate
// chains are left alone) and the end-node steps are due (the cursor has
// left the grab's pixel): L := the grabbed node where it now is, the inner
// nodes of L's curve flattened onto the neighbouring path's plane through
// the vertex under L's other end (that end's position without a vertex),
// the plane and the vertex taken at the first carry of the drag, before it
// writes the path, and following the corner as the end-node steps' plane
// does; that curve rebuilt, its face written into the entry of its path,
// and the curve written into its path's vertices
// (write_back_curve_to_path). A NULL link on the way (path_point,
// joint_point, owner_block, owner) ends the carry there.
void carry_end_node_over();

// Writes curve into the vertices of its path points (world space in,
// object space out through the inverse of tool_object_matrix): a curve of
// two nodes onto the first two points, any other curve's samples respaced
// evenly over all of them; only the points written are converted, points
// with NULL coords are skipped. Under a singular object matrix nothing is
// written and the console says so once per drag.
// Result: the number of points written.
int write_back_curve_to_path(卍贝兹2次& curve, std::vector<PathPoint>& points);
