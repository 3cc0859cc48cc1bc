// The view exports. The projection exports read the 3D view given or cached
// (ARegion.winrct, .sizex, .sizey, .regiondata; RegionView3D.viewmat,
// .persmat, .is_persp, .persp), the window's event state and the context's
// area and region; the node-view loader reads the context's screen with its
// node editors; the hand-over exports read the cached 3D view and write
// only the caller's arrays and the sets' screen copies. No host record is
// written.
#include "BlenderLib/view/exports.h"

#include "BlenderLib/view/node_view.h"
#include "BlenderLib/view/overlay_handover.h"
#include "BlenderLib/view/view_projection.h"
#include "KestoLib/画画/overlay_sets.h"

namespace {

// The caller's array of fixed-width entries as its first slot; NULL stays NULL.
template <class T, int N>
T* entries_of(T (*entries)[N]) {
  // An array of N-wide entries lies contiguously in memory, so entry i starts at slot i * N of the
  // returned pointer; the hand-over functions index it with that stride. NULL has to come through
  // as NULL because handover_begin tests for it and then skips the group instead of writing.
  return entries == nullptr ? nullptr : entries[0];
}

}  // namespace

// ---- Projection ----------------------------------------------------------------

// Result: region's sizey.
TARNIX_EXPORT int location_3d_to_region_2d凸(ARegion* region, RegionView3D* rv3d, const float co[3], float out[2]) {
  // Both pointers are dereferenced here, before any callee could test them, so neither region nor
  // rv3d may be NULL.
  return view3d_location_to_region(*region, *rv3d, co, out);
}

TARNIX_EXPORT void region_2d_to_vector_3d(bContext* C, float out[3]) { view3d_mouse_direction(C, out); }

TARNIX_EXPORT void region_2d_to_location_3d(bContext* C, const float depth[3], float loc[3], float up[3],
                                            int mouse[2]) {
  view3d_mouse_location(C, depth, loc, up, mouse);
}

TARNIX_EXPORT void Δ鼠镜位(bContext* C, const int mouse[2], float out[3], float viewInv[16], float clamp) {
  view3d_mouse_ray_origin(C, mouse, out, viewInv, clamp);
}

// force is a bool: only its low byte counts.
TARNIX_EXPORT void Δ载入v2dLIB(bContext* C, int force) { node_view_load(C, (force & 0xFF) != 0); }

// ---- Hand-over ---------------------------------------------------------------------

TARNIX_EXPORT void 下上画bl(int* pointCount, RegionPoint2* points, float pointColour[4], int* segmentCount,
                          RegionPoint2 (*segments)[2], float segmentColour[4], int* polylineCount,
                          RegionPoint2 (*polylines)[4], float polylineColour[4], int* triCount,
                          RegionSlot4 (*tris)[4], int* quadCount, RegionSlot4 (*quads)[5], int* faceCount,
                          RegionSlot4 (*faces)[5]) {
  // The projection is taken once, so every group of this call is projected through the same view.
  // Without a usable view, a group whose used count is not negative, whose list has entries and
  // whose array is given gets the count -1 and its colour, while its array stays untouched.
  const HandoverView view = handover_view();
  // Each reported size caps the entries read and written, together with the list's own length; a
  // negative one sets no cap. With a list of 10, a reported size of 8 and 3 used, entries 0 to 2
  // are handed over, the count is 3, and leftovers are blanked from entry 3 up to the first empty
  // one, at most to entry 7. With 12 used the count is 8.
  const OverlayReportedSizes& sizes = overlay_reported_sizes;
  // Besides filling points, this stores each pixel position in the set's projected_points. A point
  // that is empty or has no screen position is blanked to 0, 0 in both places but still counts, so
  // indices keep matching the list.
  handover_points(view, 画点G, sizes.points, pointCount, points, pointColour);
  // The 2 is the stride in points and has to equal the inner dimension of segments: entry 3 starts
  // at slot 6. A mismatch would shift every entry after the first.
  handover_lines(view, 画线G.segments, 画线G.segments_used, sizes.segments, 2, segmentCount, entries_of(segments),
                 segmentColour, 画线G.segment_colour);
  // The stride stays 4 even when the list's rows are shorter. The first row sets how many points
  // are written for all entries, so with rows of 3 points the fourth slot of each entry keeps what
  // the caller had there.
  handover_lines(view, 画线G.V段序V4乛画, 画线G.polylines_used, sizes.polylines, 4, polylineCount, entries_of(polylines),
                 polylineColour, 画线G.polyline_colour);
  // Shapes carry their colour in the entry, hence no colour argument. With rows of 4 elements,
  // slots 0 to 2 get the corners' pixels and slot 3 the colour with alpha 1.
  handover_shapes(view, 画厶G.entries, 画厶G.used, sizes.triangles, 4, triCount, entries_of(tris));
  handover_shapes(view, 画囗G.entries, 画囗G.used, sizes.quads, 5, quadCount, entries_of(quads));
  // Faces mix triangles and quads in entries of 5 slots. A row whose fifth element is near zero is
  // a triangle with its colour in slot 3; otherwise four corners are written and the colour goes
  // to slot 4. Alpha is 0.1 in both cases.
  handover_faces(view, 画厶囗G.entries, 画厶囗G.used, sizes.faces, faceCount, entries_of(faces));
}

TARNIX_EXPORT void 下上曲线画(int* handleCount0, RegionPoint2* handles0, float handleColour0[4], int* handleCount1,
                           RegionPoint2* handles1, float handleColour1[4], int* handleCount2,
                           RegionPoint2* handles2, float handleColour2[4], int* handleCount3,
                           RegionPoint2* handles3, float handleColour3[4], int* segmentCount,
                           RegionPoint2 (*segments)[2], float segmentColour[4], int* polylineCount0,
                           RegionPoint2 (*polylines0)[4], float polylineColour0[4], int* polylineCount1,
                           RegionPoint2 (*polylines1)[4], float polylineColour1[4], int* polylineCount2,
                           RegionPoint2 (*polylines2)[4], float polylineColour2[4], int* polylineCount3,
                           RegionPoint2 (*polylines3)[4], float polylineColour3[4], int* faceCount,
                           RegionSlot4 (*faces)[5]) {
  const HandoverView view = handover_view();
  const OverlayReportedSizes& sizes = overlay_reported_sizes;
  // The flat argument list is regrouped so that index k selects the same curve in the arguments,
  // in overlay_curve and in the reported sizes. Swapping two elements in one table alone would
  // pair a curve's points with another curve's count or colour.
  int* handle_counts[4] = {handleCount0, handleCount1, handleCount2, handleCount3};
  RegionPoint2* handles[4] = {handles0, handles1, handles2, handles3};
  float* handle_colours[4] = {handleColour0, handleColour1, handleColour2, handleColour3};
  for (int k = 0; k < 4; ++k) {
    handover_points(view, overlay_curve(k).handle_set, sizes.curve_handles[k], handle_counts[k], handles[k],
                    handle_colours[k]);
  }
  // Segments, like the faces at the end, come from the same shared sets that 下上画bl hands over.
  // Handing over does not reset the used counts, so either export can be called again and gives
  // the same entries while the sets are unchanged.
  handover_lines(view, 画线G.segments, 画线G.segments_used, sizes.segments, 2, segmentCount, entries_of(segments),
                 segmentColour, 画线G.segment_colour);
  int* polyline_counts[4] = {polylineCount0, polylineCount1, polylineCount2, polylineCount3};
  RegionPoint2(*polylines[4])[4] = {polylines0, polylines1, polylines2, polylines3};
  float* polyline_colours[4] = {polylineColour0, polylineColour1, polylineColour2, polylineColour3};
  for (int k = 0; k < 4; ++k) {
    const LineDrawSet& lines = overlay_curve(k).line_set;
    // Each curve has its own line set, so its count, limit and colour are independent: a NULL
    // array for one curve skips that curve and leaves the other three working.
    handover_lines(view, lines.V段序V4乛画, lines.polylines_used, sizes.curve_polylines[k], 4, polyline_counts[k],
                   entries_of(polylines[k]), polyline_colours[k], lines.polyline_colour);
  }
  handover_faces(view, 画厶囗G.entries, 画厶囗G.used, sizes.faces, faceCount, entries_of(faces));
}

TARNIX_EXPORT void 下上圆画(int* handleCount0, RegionPoint2* handles0, float handleColour0[4], int* segmentCount0,
                          RegionPoint2 (*segments0)[2], float segmentColour0[4], int* handleCount1,
                          RegionPoint2* handles1, float handleColour1[4], int* segmentCount1,
                          RegionPoint2 (*segments1)[2], float segmentColour1[4], int* handleCount2,
                          RegionPoint2* handles2, float handleColour2[4], int* segmentCount2,
                          RegionPoint2 (*segments2)[2], float segmentColour2[4], int* handleCount3,
                          RegionPoint2* handles3, float handleColour3[4], int* segmentCount3,
                          RegionPoint2 (*segments3)[2], float segmentColour3[4]) {
  const HandoverView view = handover_view();
  const OverlayReportedSizes& sizes = overlay_reported_sizes;
  int* handle_counts[4] = {handleCount0, handleCount1, handleCount2, handleCount3};
  RegionPoint2* handles[4] = {handles0, handles1, handles2, handles3};
  float* handle_colours[4] = {handleColour0, handleColour1, handleColour2, handleColour3};
  int* segment_counts[4] = {segmentCount0, segmentCount1, segmentCount2, segmentCount3};
  RegionPoint2(*segments[4])[2] = {segments0, segments1, segments2, segments3};
  float* segment_colours[4] = {segmentColour0, segmentColour1, segmentColour2, segmentColour3};
  for (int k = 0; k < 4; ++k) {
    // The reference must not be const, nor a copy: handover_points writes the projected positions
    // into this arc's own handle_set, and a copy would lose them.
    卍画圆& arc = overlay_arc(k);
    handover_points(view, arc.handle_set, sizes.arc_handles[k], handle_counts[k], handles[k], handle_colours[k]);
    handover_lines(view, arc.画线.segments, arc.画线.segments_used, sizes.arc_segments[k], 2, segment_counts[k],
                   entries_of(segments[k]), segment_colours[k], arc.画线.segment_colour);
  }
}

TARNIX_EXPORT void 下上点厶画(int* rowCount, TriangleOut* out) {
  // This reads the set's rows and rows_used, not the points 下上画bl hands over, and keeps the screen
  // positions in row_screen_points. Each anchor at pixel (sx, sy) becomes a triangle with two
  // corners at sy - triangle_height, triangle_half_width to either side, and the third at (sx, sy
  // + triangle_half_width).
  handover_point_rows(handover_view(), 画点G, overlay_reported_sizes.rows, rowCount, out);
}

// already2D non-zero: the anchors are region pixels already and are copied.
TARNIX_EXPORT void 下上字画(int* count, LabelOut* labels, TextSlot* texts, int already2D) {
  // When the anchors are copied, a missing view does not stop the call and z is copied too; when
  // they are projected, z is left as it was. Texts are cut to fit their slot and always
  // terminated. A blanked label zeroes only x and y, so its text slot keeps its former content.
  handover_labels(handover_view(), hint_texts.anchors, hint_texts.next, hint_texts.capacity, already2D == 0,
                  nullptr, &hint_texts.texts, count, labels, texts);
}

// project 0: the labels are copied, not projected.
TARNIX_EXPORT void 下上数画(int* count, LabelOut* labels, int project) {
  // The -1 leaves the length of number_labels.rows as the only limit, so labels needs room for
  // that many entries, not just for the used ones: leftovers past the used count may be blanked
  // too.
  handover_labels(handover_view(), number_labels.rows, number_labels.used, -1, project != 0, nullptr, nullptr,
                  count, labels, nullptr);
}

TARNIX_EXPORT void 下上丅画db(int* count, LabelOut* labels) {
  // The pixel positions are also kept in marker_screen_points; an index past that vector's size is
  // skipped there, while the label itself is still written.
  handover_labels(handover_view(), VV丅画G.rows, VV丅画G.used, overlay_reported_sizes.markers, true,
                  &marker_screen_points, nullptr, count, labels, nullptr);
}

TARNIX_EXPORT void 下上一一画db(int* count, RegionSlot4 (*entries)[3]) {
  // Three slots per entry: two end points, then the colour with alpha 1 for rows of 3 elements.
  handover_shapes(handover_view(), V段序V3一一画dbG.rows, V段序V3一一画dbG.used,
                  overlay_reported_sizes.debug_segments, 3, count, entries_of(entries));
}

TARNIX_EXPORT void 下上乛画db(int* count, RegionSlot4 (*entries)[5]) {
  // Up to four corners fit before the colour, which follows the last corner directly: rows of 4
  // elements put it in slot 3, rows of 5 in slot 4.
  handover_shapes(handover_view(), polylines_db.rows, polylines_db.used, overlay_reported_sizes.debug_polylines, 5,
                  count, entries_of(entries));
}

// The second argument is not used.
TARNIX_EXPORT void 下上一一画2d(bContext* C, void* /*unused*/, TickOut* out) { handover_node_ticks(C, out); }
