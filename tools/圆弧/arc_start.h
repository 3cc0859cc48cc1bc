// The arc tool's start: collects up to four selected edge paths of a mesh
// object, reads the tool settings, builds one arc per path and puts the
// hint line on screen; and the sizing of the four arc records' draw sets.
//
// Reads bContext.data.main (and through the context cache the rest of the
// context), Object.obmat, the mesh through the collectors and the scene's
// settings; writes the path vertices when flattening (arc_build.h) and the
// 3D view's redraw tag (ARegion.do_draw, .drawrct or ScrArea.do_refresh).
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Results of the start.
inline constexpr int arc_start_built = 1;
inline constexpr int arc_start_no_path = 0;
inline constexpr int arc_start_short_path = -1;

// The arc start (see the export iΔΔ画弧多条): source 0 one chain split at its
// corners, 1 up to four separate chains, any other value collects nothing
// (the path set is emptied, so that nothing is built on an earlier
// collection). planeMode and autoAxis go to the arc build. Every start
// begins a new edit (tool_state_begin_edit); one that builds first clears
// the hover marker and the tangent handles of the edit before
// (overlay_clear_handle_marks).
// Result: arc_start_built; arc_start_no_path when no path was collected
// (console line); arc_start_short_path when path 0 has no point records
// (silently) or fewer than 3 vertices (report box and console line).
int arc_tool_start(bContext* C, Object* ob, int source, int planeMode, int autoAxis, bool chineseHints);

// Sizes the handle set of each of 圆 to 圆3 to 1 point and 1 coloured row
// and its 画线 to 200 segments and 200 polylines, and records 1 and 200 as
// the sizes reported for them. Counts and existing entries stay.
// Outputs: r_handles 1, r_segments 200, r_rows 1.
void arc_size_draw_sets(int* r_handles, int* r_segments, int* r_rows);
