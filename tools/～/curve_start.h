// The curve tool's start: collects up to four selected edge paths of a mesh
// object, reads the tool settings, builds one smooth Bezier curve per path,
// links the ends of neighbouring paths and curves, and puts three hint lines
// on screen.
//
// Reads bContext.data.main (and through the context cache the rest of the
// context), Object.obmat, the mesh through the collectors and the scene's
// settings; writes the path vertices when flattening (curve_build.h) and the
// 3D view's redraw tag (ARegion.do_draw, .drawrct or ScrArea.do_refresh).
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Results of the start.
inline constexpr int curve_start_built = 1;
inline constexpr int curve_start_refused = 0;

// The curve start (see the export iΔΔ画曲线多条). source 0 one chain split at
// its corners, 1 up to four separate chains, any other value collects
// nothing (the path set is emptied). planeMode and autoAxis go to the curve
// build. Every start begins a new edit (tool_state_begin_edit) and clears
// the links of every path point and curve node (tool_clear_path_links);
// then, per path built, the links of its ends are set: other_end and
// owner_block / owner / path_point at both ends, joint_point and
// joined_node between the last end of path k - 1 and the first of path k.
// A start that builds first clears the hover marker and the tangent handles
// of the edit before (overlay_clear_handle_marks).
// Result: curve_start_built; curve_start_refused when no path was collected
// (console line) or path 0 has fewer than 3 vertices (report box and
// console line).
int curve_tool_start(bContext* C, Object* ob, int source, int planeMode, int autoAxis, bool chineseHints);
