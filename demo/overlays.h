// The overlays as the add-on's draw callback receives them: the caller's
// arrays, sized from what the sizing exports reported, filled by the
// projection exports with region pixels, counts and colours.
#pragma once

#include <string>
#include <vector>

#include "demo/caller_formats.h"
#include "demo/library_api.h"

namespace demo {

// What the sizing exports reported.
struct OverlaySizes {
  // Δ定义画数: points, segments, polylines, coloured rows, triangles, quads,
  // translucent faces.
  int shared[7] = {};
  // Δ定义画圆数: handles, segments and handle rows of each arc record.
  int arc_handles = 0;
  int arc_segments = 0;
  int arc_handle_rows = 0;
  // 定义曲线画数: handles, segments and polylines of each curve record, then
  // coloured rows, points (twice) and translucent faces of the shared sets.
  int curve[7] = {};
  // Δ定义画数db: markers, polylines and segments of the debug lists (the
  // segments are the tangent handles' lines).
  int debug[3] = {};
};

// One group of the hand-over: the count the export wrote (how many entries
// to draw; -1 draws nothing) and the group's colour.
struct GroupHead {
  int count = 0;
  float colour[4] = {};
};

struct ArcOverlay {
  GroupHead handles, segments;
  std::vector<RegionPoint2> handle_points;  // one per entry
  std::vector<RegionPoint2> segment_ends;   // two per entry
};

struct CurveOverlay {
  GroupHead handles, polylines;
  std::vector<RegionPoint2> handle_points;    // one per entry: a curve node
  std::vector<RegionPoint2> polyline_points;  // four per entry: sample k - 1, sample k, two barb tips
};

struct Overlays {
  ArcOverlay arcs[4];
  CurveOverlay curves[4];
  // 下上画bl: the shared sets.
  GroupHead points, segments, polylines, triangles, quads, faces;
  std::vector<RegionPoint2> point_array;
  std::vector<RegionPoint2> segment_array;   // 2 per entry
  std::vector<RegionPoint2> polyline_array;  // 4 per entry
  std::vector<RegionSlot4> triangle_array;   // 4 per entry: 3 corners, colour
  std::vector<RegionSlot4> quad_array;       // 5 per entry: 4 corners, colour
  std::vector<RegionSlot4> face_array;       // 5 per entry: 4 (or 3) corners, colour
  // 下上点厶画: the screen triangles of the coloured handle rows.
  GroupHead rows;
  std::vector<TriangleOut> row_array;
  // 下上一一画db: the tangent handles' segments, 3 slots per entry: the two
  // ends and the colour.
  GroupHead handle_segments;
  std::vector<RegionSlot4> handle_segment_array;
  // 下上字画: the hint texts.
  GroupHead texts;
  std::vector<LabelOut> label_array;
  std::vector<TextSlot> text_array;

  // The number of entries of a group that can be drawn: its count bounded
  // by the entries of the array.
  static int drawable(const GroupHead& head, std::size_t entries);
  // Whether a handle-triangle row was handed over blank (corners at 0, 0):
  // a start clears the rows it does not use.
  static bool blank(const TriangleOut& row);
  // The handle-triangle rows handed over that are not blank.
  int drawn_rows() const;
  // The point a handle triangle is drawn around (its apex is half its
  // width above it).
  static RegionPoint2 row_centre(const TriangleOut& row);
  // Text i as a string (bounded by its slot).
  std::string text(int i) const;
};

// Allocates every array from sizes and calls the projection exports, as the
// draw callback does on a redraw of the arc tool.
void hand_over_overlays(const LibraryApi& api, const OverlaySizes& sizes, Overlays& r_overlays);
// The same for the curve tool: 下上曲线画 (the curves, the shared segments
// and faces), 下上点厶画 and 下上字画, the arrays sized from sizes.curve, and
// when the library has it 下上一一画db (sized from sizes.debug).
void hand_over_curve_overlays(const LibraryApi& api, const OverlaySizes& sizes, Overlays& r_overlays);

}  // namespace demo
