// The hand-over of the overlay sets to the script side's draw callback: the
// world-space entries of a draw list are projected into region pixels of
// the cached 3D view and written into arrays the caller allocated from the
// sizes the sizing exports reported, with the list's count and colour.
//
// One group is (count, array) or (count, array, colour). For a list L with
// used count n:
// 1. n < 0 (disabled): count := n, colour := the set's colour; nothing else.
// 2. A NULL array: nothing at all for this group.
// 3. L never sized (empty): count := n and the colour.
// 4. Entries 0 to n - 1 are handed over: a live entry is projected (point
//    groups also keep the pixels in the set's screen copy), an empty one, or
//    one that has no position on the screen, is blanked (x and y of its
//    point slots 0, the screen copy the zero vector).
// 5. Entries from n on are blanked up to the first empty one: leftovers of
//    a longer drawing that the caller should not show.
// 6. count := the number of entries handed over, colour := the set's colour.
// Every walk ends at the end of L and at the size reported to the caller for
// that list (overlay_reported_sizes), so the caller's array is never written
// past its end; the count then says how many entries were handed over.
// Without a cached 3D view nothing can be projected: a group that would
// project reports -1 (draw nothing) with its colour and leaves its array
// alone. Colour slots of empty entries are left alone.
//
// Reads ARegion.sizex, .sizey and RegionView3D.persmat of the cached 3D
// view; writes no host record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BlenderLib/view/view_projection.h"
#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"

// ---- The caller's formats (little-endian floats and int32) ----------------------

struct RegionPoint2 {
  float x;
  float y;
};
static_assert(sizeof(RegionPoint2) == 8);

// A point slot gets x and y; a colour slot r, g, b and alpha.
struct RegionSlot4 {
  float x;
  float y;
  float z;
  float w;
};
static_assert(sizeof(RegionSlot4) == 16);

struct LabelOut {
  float x;
  float y;
  float z;  // written only when the anchor is copied instead of projected
  float unused;
  float r;
  float g;
  float b;
  float alpha;  // always 1
};
static_assert(sizeof(LabelOut) == 32);

// One text per label: at most 63 bytes and a NUL.
struct TextSlot {
  char text[64];
};
static_assert(sizeof(TextSlot) == 64);

struct TriangleOut {
  RegionSlot4 corners[3];
  RegionSlot4 colour;
};
static_assert(sizeof(TriangleOut) == 64);

struct TickOut {
  std::int32_t v[12];  // 0, 1 start; 4, 5 end; 8 to 10 colour; 11 alpha 1
};
static_assert(sizeof(TickOut) == 48);

// ---- Groups ----------------------------------------------------------------------

// The projection of the cached 3D view, when there is one.
struct HandoverView {
  View3DProjection projection;
  bool valid;
};
HandoverView handover_view();

// Plain points of a point set (its points with projected_points), one
// RegionPoint2 each. reported: entries of out (see overlay_reported_sizes).
void handover_points(const HandoverView& view, PointDrawSet& set, int reported, int* r_count,
                     RegionPoint2* out, float r_colour[4]);

// Segments (width 2) or polylines (width 4): width RegionPoint2 per entry,
// as many of them written as L's first row has points.
void handover_lines(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                    int width, int* r_count, RegionPoint2* out, float r_colour[4], const 卍Vector& colour);

// Shapes of `slots` RegionSlot4 per entry: the corners (L's first row
// without its last element), then the colour with alpha 1.
void handover_shapes(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                     int slots, int* r_count, RegionSlot4* out);

// The translucent faces: five slots per entry, four corners and the colour,
// or three, the colour and a slot left alone; alpha 0.1.
void handover_faces(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                    int* r_count, RegionSlot4* out);

// The coloured points of 画点G as screen triangles around each point.
void handover_point_rows(const HandoverView& view, PointDrawSet& set, int reported, int* r_count,
                         TriangleOut* out);

// Labels (rows of position and colour). project false copies x, y, z
// instead. screen: the kept screen copies, or NULL; texts: a text per row,
// or NULL, copied into r_texts for live rows.
void handover_labels(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                     bool project, std::vector<卍Vector>* screen, const std::vector<std::string>* texts,
                     int* r_count, LabelOut* out, TextSlot* r_texts);

// The tick marks of the node editor of ctx's region (see node_view.h).
void handover_node_ticks(bContext* ctx, TickOut* out);
