// The state the path tools keep between calls: the tool state shared by the
// arc and curve starts, the handle tool and the applies, the "current"
// pointers that name the path being built or dragged, and the copy of the
// edited object's world matrix.
//
// Who writes what: a start writes tool_mode, tool_object_matrix (with
// tool_object_matrix_singular) and, per path it builds, the current
// pointers of its tool and the world-space plane normal of that path; it
// also begins a new edit (tool_state_begin_edit). The handle tool changes
// every field of handle_tool_state but tool_mode and reloads the current
// pointers for the path it hits. The applies read current_path, and refuse
// to come back into object space while tool_object_matrix_singular is set.
//
// Holds no host record; the matrix is copied from Object.obmat by the
// starts.
#pragma once

#include <vector>

#include "KestoLib/math/arc.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/math/matrix.h"
#include "KestoLib/math/vector.h"

// Which tool built the current records.
enum PathToolMode : int {
  path_tool_none = -1,   // no start yet
  path_tool_arcs = 0,    // 圆 to 圆3
  path_tool_curves = 1,  // curve_block_0 to curve_block_3
};

// The source argument of the starts: the collector that fills 网传G.
enum PathSource : int {
  path_source_vertex_chain = 0,     // i集冂选线: one chain split at its corners, with the rows beside
  path_source_separate_chains = 1,  // i集一一选线: up to four chains, one path each
};

struct HandleToolState {
  bool is_dragging = false;            // left button went down over a handle, not yet released
  bool mmb_passthrough = false;        // a middle-button press went to the view navigation
  bool tangent_handles_shown = false;  // the hovered curve point's tangent handles are built
  bool tangent_mode = false;           // W put the tool into tangent mode
  bool w_up_while_held = false;        // W came up while a curve point was held (its release built nothing)
  int tool_mode = path_tool_none;      // PathToolMode of the last start
  int loaded_path = -2;                // path whose current pointers the handle tool loaded; no path at load
  int current_path = -1;               // path of the last handle hit; -1: the applies take every path
  int grabbed_index = -1;              // grabbed handle in its path's handle set
  int last_hovered_index = -2;         // hovered_index as of the last hit
  int hovered_index = -1;              // handle under the cursor
  int tangent_case = -1;               // 1 first, 2 last, 0 a middle curve point, -1 none
  int grabbed_tangent = -1;            // 0 the curve point, 1 or 2 a tangent handle, -1 nothing
  卍Vector tangent_vectors[4] = {};    // the point's two handle vectors and their unit directions
  // Per tangent handle: {drawn length (0.2 of the handle vector), the rest (0.8)}.
  std::vector<float> tangent_lengths[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
};

extern HandleToolState handle_tool_state;

// ---- Current pointers (NULL at load; none owns what it points at) ----------------

extern 卍画圆* current_arc;          // arc record of the path being built or dragged
extern 卍贝兹2次* current_curve;     // curve record of that path
extern float* current_path_normal;   // plane normal of that path (x, y, z)
extern float* current_point;         // a point of that path giving the drag depth (x, y, z)

// ---- The edited object's world matrix ------------------------------------------------

// The 16 floats of Object.obmat as the last start (or curve apply) copied
// them; all zero at load.
extern Matrix44 tool_object_matrix;
// Set with tool_object_matrix: true when it has no usable inverse, so that
// positions built in world space cannot be taken back into object space
// (true at load, with the zero matrix).
extern bool tool_object_matrix_singular;

// World-space copies of the plane normals of paths 0 to 3 as the starts
// built them and the handle tool refreshes them (tool_normal_to_world: unit
// length, at right angles to the path's plane in world space also under an
// unevenly scaled object). The path set keeps its normals in object space,
// where the fill uses them with the object-space positions; the starts
// point current_path_normal here.
extern float tool_world_plane_normals[4][3];

// A start begins a new edit: every field of handle_tool_state except
// tool_mode goes back to its load value, so that nothing of an earlier
// edit's drag (its last hit path above all, which chooses what the applies
// write) carries over to the new records.
void tool_state_begin_edit();

// Copies the 16 floats of obmat into tool_object_matrix (its flag and caches
// are not touched) and sets tool_object_matrix_singular.
void tool_object_matrix_take(const float obmat[16]);

// Whether the object matrix m (16 floats, row 3 the translation) can be
// inverted in single precision: every float finite, the 4x4 elimination
// finds no zero pivot, and the condition of the linear part, |A| |A^-1| in
// Frobenius norms, stays below 1 / object_matrix_flat_ratio (its axes are
// neither nearly in one plane nor of very unequal lengths).
bool object_matrix_invertible(const float m[16]);

// Below this ratio of its shortest to its longest axis (about) a matrix
// counts as flat: coming back into object space would magnify the float
// noise of world positions (1e-7 of their size) to a tenth of the object.
inline constexpr float object_matrix_flat_ratio = 1e-6f;

// x·row 0 + y·row 1 + z·row 2 (+ row 3 for a point) of tool_object_matrix;
// w of the result is 0. Inline: the builds turn every sample.
inline 卍Vector tool_point_to_world(const 卍Vector& p) {
  const float* m = tool_object_matrix.m;
  return 卍Vector{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                  p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14], 0.0f};
}
inline 卍Vector tool_direction_to_world(const 卍Vector& d) {
  const float* m = tool_object_matrix.m;
  return 卍Vector{d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
                  d.x * m[2] + d.y * m[6] + d.z * m[10], 0.0f};
}

// The world-space normal of a plane whose object-space normal is n: n times
// the inverse transpose of the upper 3 x 3 of tool_object_matrix (its
// cofactors, signed by its determinant, in double), made unit length. A
// flat matrix gives the normal of the plane it flattens the object into;
// the zero vector when n or the matrix leaves no direction.
卍Vector tool_normal_to_world(const 卍Vector& n);
