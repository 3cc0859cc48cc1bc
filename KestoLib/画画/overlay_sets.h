// The overlay buffers: every piece of geometry the tools want shown, kept in
// world space in module globals for the life of the process, and the sizes
// the script side was told to allocate for each list it receives.
//
// The tools write into these sets; the script side sizes them once through
// the sizing exports, then on every redraw asks for their content projected
// into region pixels (BlenderLib/view) or copied out raw.
//
// Load order (tier TARNIX_INIT_OVERLAY, after the palette): the shared sets
// with every count -1, the four arc records, the four curve records, then
// the debug lists and the hint list; unloading destroys them in reverse.
//
// Core library: uses nothing of BlenderLib or the tools, and no host record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KestoLib/math/arc.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"

// A list of draw rows with a used count of its own (-1: disabled), following
// the empty-entry and append rules of the draw sets.
struct OverlayRowList {
  std::vector<draw_row> rows;
  std::int32_t used = -1;
};

// The on-screen hints: anchor rows (position in region pixels, colour), one
// text per anchor (UTF-8 for the Chinese hints, ASCII for the English ones).
struct HintTextList {
  std::vector<draw_row> anchors;
  std::vector<卍Vector> anchor_screen_points;  // sized with anchors; no hand-over writes it
  std::vector<std::string> texts;
  std::int32_t capacity = 100;  // entries of the caller's label and text arrays
  std::int32_t next = -1;       // the append count of anchors
};

// ---- Shared draw sets ---------------------------------------------------------

extern PointDrawSet 画点G;   // points: plain points; rows: coloured points (screen triangles)
extern LineDrawSet 画线G;    // four-point polylines and two-point segments
extern ShapeDrawSet 画厶G;   // triangles: three corners and a colour
extern ShapeDrawSet 画囗G;   // boxes: four corners and a colour
extern ShapeDrawSet 画厶囗G; // translucent faces: four corners and the colour, or three, the colour and a zero vector

// ---- Per-path records (index = the path's index in the path set) -------------

extern 卍画圆 圆;
extern 卍画圆 圆1;
extern 卍画圆 圆2;
extern 卍画圆 圆3;
extern 卍贝兹2次 curve_block_0;
extern 卍贝兹2次 curve_block_1;
extern 卍贝兹2次 curve_block_2;
extern 卍贝兹2次 curve_block_3;

// The arc and the curve record of path 0 to 3 (any other number gives
// path 0's).
卍画圆& overlay_arc(int path);
卍贝兹2次& overlay_curve(int path);

// ---- Debug family and other lists -----------------------------------------------

extern OverlayRowList VV丅画G;                  // markers: position, colour
extern std::vector<卍Vector> marker_screen_points;  // region-pixel x, y of each marker as last handed over
extern OverlayRowList V段序V3一一画dbG;         // segments: two ends, colour
extern OverlayRowList polylines_db;             // four points, colour
extern OverlayRowList V段序V2一一卅彡画G;       // rows of two points; never sized
extern OverlayRowList number_labels;            // position, colour; never sized
extern HintTextList hint_texts;

// ---- Module ints -------------------------------------------------------------------

extern constinit int print_count;          // 5 at load
extern constinit int triangle_half_width;  // of the screen triangles of the coloured points; 3 at load
extern constinit int triangle_height;      // downward offset of their base corners; 2

// ---- Sizes handed to the script side ---------------------------------------------------

// For every list the projection hands over, the number of entries the
// script side's array holds: what the sizing export that sized the list last
// reported, and before any sizing what that export reports. Some lists grow
// past it later (an arc of many samples, a long curve); the hand-over never
// writes more entries than this into the caller's array.
struct OverlayReportedSizes {
  int points = 300;      // 画点G.points
  int rows = 5;          // 画点G.rows
  int segments = 10;     // 画线G.segments
  int polylines = 1000;  // 画线G.V段序V4乛画
  int triangles = 10;    // 画厶G
  int quads = 10;        // 画囗G
  int faces = 10;        // 画厶囗G
  int curve_handles[4] = {300, 300, 300, 300};
  int curve_polylines[4] = {1000, 1000, 1000, 1000};
  // Sized by the arc tool's own sizing export, which reports 1 and 200.
  int arc_handles[4] = {1, 1, 1, 1};
  int arc_segments[4] = {200, 200, 200, 200};
  int markers = 50;          // VV丅画G
  int debug_segments = 30;   // V段序V3一一画dbG
  int debug_polylines = 30;  // polylines_db
};
extern constinit OverlayReportedSizes overlay_reported_sizes;

// Entries of the caller's tick array (the 2D overlay): what the 2D sizing
// export reports.
inline constexpr int overlay_2d_capacity = 100;

// ---- Helpers ---------------------------------------------------------------------

// Allocates bytes on the C runtime heap into r_block (NULL when that fails).
void malloc_into(std::size_t bytes, char*& r_block);
