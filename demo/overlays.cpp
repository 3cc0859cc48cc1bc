/*
 * Sizes the caller's arrays from the reported counts, has the library fill them, and tells how
 * much of them can be drawn. Each hand-over resets the arrays it passes, so no entry of an earlier
 * redraw survives in them. The arc and curve paths end in the same step for triangle rows and hint
 * texts. The counts come from the exports, so readers bound them by the array sizes through
 * drawable.
 */
#include "demo/overlays.h"

#include <algorithm>
#include <cstring>

namespace demo {

namespace {

// A negative count becomes 0; cast directly, -1 would ask for an enormous allocation.
std::size_t entries(int reported) { return reported > 0 ? std::size_t(reported) : 0; }

// A pointer to an array of width-element entries over a flat vector, as the
// script side passes a ctypes array of arrays.
template <std::size_t Width, typename T>
T (*rows_of(std::vector<T>& flat))[Width] {
  // An empty group is passed as null. Otherwise the vector's size must be a multiple of Width: 8
  // points seen through rows_of<4> are two entries.
  return flat.empty() ? nullptr : reinterpret_cast<T(*)[Width]>(flat.data());
}

void hand_over_rows_and_texts(const LibraryApi& api, int rows, Overlays& o) {
  o.row_array.assign(entries(rows), TriangleOut{});
  api.handover_rows(&o.rows.count, o.row_array.data());

  // OverlaySizes has no number of texts, so both arrays get the fixed capacity; label i and text i
  // belong together.
  o.label_array.assign(kHintCapacity, LabelOut{});
  o.text_array.assign(kHintCapacity, TextSlot{});
  // The tool starts place their hint lines in region pixels already: they
  // are copied, not projected.
  api.handover_texts(&o.texts.count, o.label_array.data(), o.text_array.data(), 1);
}

}  // namespace

int Overlays::drawable(const GroupHead& head, std::size_t count) {
  // A count of -1 gives 0, and a count of 12 over 10 entries gives 10.
  return std::max(0, std::min(head.count, int(count)));
}

bool Overlays::blank(const TriangleOut& row) { return row.corners[0].x == 0 && row.corners[0].y == 0; }

int Overlays::drawn_rows() const {
  int n = 0;
  for (int i = 0; i < drawable(rows, row_array.size()); ++i) n += blank(row_array[std::size_t(i)]) ? 0 : 1;
  return n;
}

RegionPoint2 Overlays::row_centre(const TriangleOut& row) {
  // Corners 0 and 1 span the base and corner 2 is the apex. A base from x 10 to 20 with the apex
  // at (15, 30) gives half 5 and the centre (15, 25).
  const float half = (row.corners[1].x - row.corners[0].x) / 2;
  return {row.corners[2].x, row.corners[2].y - half};
}

std::string Overlays::text(int i) const {
  if (i < 0 || std::size_t(i) >= text_array.size()) return {};
  const char* s = text_array[std::size_t(i)].text;
  // strnlen stops at the slot's end, so a text that fills its slot without a terminator is still
  // read within bounds.
  return std::string(s, strnlen(s, sizeof(TextSlot::text)));
}

void hand_over_overlays(const LibraryApi& api, const OverlaySizes& sizes, Overlays& o) {
  for (ArcOverlay& arc : o.arcs) {
    // One reported size serves all four arc records.
    arc.handle_points.assign(entries(sizes.arc_handles), RegionPoint2{});
    arc.segment_ends.assign(2 * entries(sizes.arc_segments), RegionPoint2{});
  }
  ArcOverlay* a = o.arcs;
  api.handover_arcs(&a[0].handles.count, a[0].handle_points.data(), a[0].handles.colour, &a[0].segments.count,
                    rows_of<2>(a[0].segment_ends), a[0].segments.colour,  //
                    &a[1].handles.count, a[1].handle_points.data(), a[1].handles.colour, &a[1].segments.count,
                    rows_of<2>(a[1].segment_ends), a[1].segments.colour,  //
                    &a[2].handles.count, a[2].handle_points.data(), a[2].handles.colour, &a[2].segments.count,
                    rows_of<2>(a[2].segment_ends), a[2].segments.colour,  //
                    &a[3].handles.count, a[3].handle_points.data(), a[3].handles.colour, &a[3].segments.count,
                    rows_of<2>(a[3].segment_ends), a[3].segments.colour);

  // The factors are the slots per entry and must agree with the rows_of widths below. Index 3, the
  // coloured rows, is left for the last step.
  o.point_array.assign(entries(sizes.shared[0]), RegionPoint2{});
  o.segment_array.assign(2 * entries(sizes.shared[1]), RegionPoint2{});
  o.polyline_array.assign(4 * entries(sizes.shared[2]), RegionPoint2{});
  o.triangle_array.assign(4 * entries(sizes.shared[4]), RegionSlot4{});
  o.quad_array.assign(5 * entries(sizes.shared[5]), RegionSlot4{});
  o.face_array.assign(5 * entries(sizes.shared[6]), RegionSlot4{});
  api.handover_shared(&o.points.count, o.point_array.data(), o.points.colour, &o.segments.count,
                      rows_of<2>(o.segment_array), o.segments.colour, &o.polylines.count,
                      rows_of<4>(o.polyline_array), o.polylines.colour, &o.triangles.count,
                      rows_of<4>(o.triangle_array), &o.quads.count, rows_of<5>(o.quad_array), &o.faces.count,
                      rows_of<5>(o.face_array));

  hand_over_rows_and_texts(api, sizes.shared[3], o);
}

void hand_over_curve_overlays(const LibraryApi& api, const OverlaySizes& sizes, Overlays& o) {
  const int* c = sizes.curve;
  for (CurveOverlay& curve : o.curves) {
    curve.handle_points.assign(entries(c[0]), RegionPoint2{});
    curve.polyline_points.assign(4 * entries(c[2]), RegionPoint2{});
  }
  // These two arrays are the ones the arc hand-over uses, so an Overlays object holds the result
  // of whichever ran last. Groups the curve export does not fill keep their state, which in a new
  // object is a count of 0.
  o.segment_array.assign(2 * entries(c[1]), RegionPoint2{});
  o.face_array.assign(5 * entries(c[6]), RegionSlot4{});
  CurveOverlay* k = o.curves;
  api.handover_curves(&k[0].handles.count, k[0].handle_points.data(), k[0].handles.colour,  //
                      &k[1].handles.count, k[1].handle_points.data(), k[1].handles.colour,  //
                      &k[2].handles.count, k[2].handle_points.data(), k[2].handles.colour,  //
                      &k[3].handles.count, k[3].handle_points.data(), k[3].handles.colour,  //
                      &o.segments.count, rows_of<2>(o.segment_array), o.segments.colour,    //
                      &k[0].polylines.count, rows_of<4>(k[0].polyline_points), k[0].polylines.colour,
                      &k[1].polylines.count, rows_of<4>(k[1].polyline_points), k[1].polylines.colour,
                      &k[2].polylines.count, rows_of<4>(k[2].polyline_points), k[2].polylines.colour,
                      &k[3].polylines.count, rows_of<4>(k[3].polyline_points), k[3].polylines.colour,
                      &o.faces.count, rows_of<5>(o.face_array));
  hand_over_rows_and_texts(api, c[3], o);
  // Without this optional export the count stays 0 in a new Overlays, and no handle lines are
  // drawn.
  if (api.handover_db_segments != nullptr) {
    o.handle_segment_array.assign(3 * entries(sizes.debug[2]), RegionSlot4{});
    api.handover_db_segments(&o.handle_segments.count, rows_of<3>(o.handle_segment_array));
  }
}

}  // namespace demo
