/*
 * Sets the capacities of the overlay sets, brings their lists to that length and reports the sizes
 * to the caller. Each sizing function also stores what it reported in overlay_reported_sizes, so
 * the output, the capacity and the stored size of a list have to be changed together. The shared
 * and the curve sizing both size 画点G and 画厶囗G, so the later call decides.
 */
#include "KestoLib/画画/overlay_sizing.h"

#include <cstddef>
#include <vector>

#include "KestoLib/container/containers.h"
#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"

namespace {

// Resizes rows to n, new rows copies of prototype; existing rows stay.
void overlay_size_rows(int n, const std::vector<卍Vector>& prototype, std::vector<draw_row>& rows) {
  // The prototype's length fixes the width of new rows, for example three corners and a colour for
  // a triangle. The helper gets a local copy, not the shared constant.
  draw_row proto = prototype;
  resize_rows_with_prototype(n, proto, rows);
}

void overlay_size_line_set(LineDrawSet& set) {
  overlay_size_rows(set.polyline_capacity, zero_points4, set.V段序V4乛画);
  overlay_size_rows(set.segment_capacity, zero_points2, set.segments);
}

}  // namespace

void overlay_size_shared_sets(int* r_points, int* r_segments, int* r_polylines, int* r_rows, int* r_triangles,
                              int* r_quads, int* r_faces) {
  OverlayReportedSizes& reported = overlay_reported_sizes;
  // Capacities are set ahead of point_draw_set_resize, which is given nothing but the set.
  画点G.capacity = 300;
  *r_points = 300;
  画线G.segment_capacity = 10;
  *r_segments = 10;
  画线G.polyline_capacity = 1000;
  *r_polylines = 1000;
  *r_rows = 5;
  画点G.colour = colour_cyan;
  画点G.row_capacity = 5;
  point_draw_set_resize(画点G);
  overlay_size_line_set(画线G);
  *r_triangles = 10;
  *r_quads = 10;
  *r_faces = 10;
  画厶G.capacity = 10;
  画囗G.capacity = 10;
  画厶囗G.capacity = 10;
  overlay_size_rows(画厶G.capacity, zero_points4, 画厶G.entries);
  overlay_size_rows(画囗G.capacity, zero_points5, 画囗G.entries);
  overlay_size_rows(画厶囗G.capacity, zero_points5, 画厶囗G.entries);

  reported.points = 300;
  reported.rows = 5;
  reported.segments = 10;
  reported.polylines = 1000;
  reported.triangles = 10;
  reported.quads = 10;
  reported.faces = 10;
}

void overlay_size_curve_sets(int* r_handles, int* r_segments, int* r_polylines, int* r_rows, int* r_points,
                             int* r_points_again, int* r_faces) {
  OverlayReportedSizes& reported = overlay_reported_sizes;
  // The curve records' 10 segments have no field in overlay_reported_sizes; only handles and
  // polylines are stored.
  for (int k = 0; k < 4; ++k) {
    卍贝兹2次& curve = overlay_curve(k);
    curve.handle_set.capacity = 300;
    curve.line_set.segment_capacity = 10;
    curve.line_set.polyline_capacity = 1000;
  }
  *r_handles = 300;
  *r_segments = 10;
  *r_polylines = 1000;
  // The base of the screen triangles grows from 6 to 10 pixels, since 3 was the half width at
  // load.
  triangle_half_width = 5;
  for (int k = 0; k < 4; ++k) {
    // Their row_capacity stays -1: handle sets have no coloured rows.
    point_draw_set_resize(overlay_curve(k).handle_set);
  }
  for (int k = 0; k < 4; ++k) overlay_size_line_set(overlay_curve(k).line_set);
  *r_rows = 5;
  *r_points = 5;
  *r_points_again = 5;
  画点G.row_capacity = 5;
  画点G.capacity = 5;
  point_draw_set_resize(画点G);
  *r_faces = 5;
  画厶囗G.capacity = 5;
  shape_draw_set_resize(画厶囗G);
  print_count = 5;

  for (int k = 0; k < 4; ++k) {
    reported.curve_handles[k] = 300;
    reported.curve_polylines[k] = 1000;
  }
  // After the shared sizing these replace 300 points and 10 faces, in step with the new
  // capacities.
  reported.points = 5;
  reported.rows = 5;
  reported.faces = 5;
}

void overlay_size_debug_lists(int* r_markers, int* r_polylines, int* r_segments) {
  OverlayReportedSizes& reported = overlay_reported_sizes;
  *r_markers = 50;
  *r_polylines = 30;
  *r_segments = 30;
  // These lists have no capacity field, so the literal sizes here must match the outputs above and
  // the stored sizes below. The used counts stay as they are.
  overlay_size_rows(50, zero_points2, VV丅画G.rows);
  // One screen point per marker row, so both lists need the same length.
  marker_screen_points.resize(50);
  overlay_size_rows(30, zero_points5, polylines_db.rows);
  overlay_size_rows(30, zero_points3, V段序V3一一画dbG.rows);

  reported.markers = 50;
  reported.debug_polylines = 30;
  reported.debug_segments = 30;
}
