#include "KestoLib/画画/overlay_clear.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"
#include "KestoLib/画画/overlay_sets.h"

namespace {

// ---- Tests and zeroing -------------------------------------------------------------

bool clear_on_x_or_y_axis(const 卍Vector& p) { return p.x == 0.0f || p.y == 0.0f; }

// Segment-like rows count as cleared when their element 1 sits at x = y = 0;
// a row too short to have one holds nothing to clear.
bool clear_second_at_origin(const draw_row& row) {
  return row.size() < 2 || (row[1].x == 0.0f && row[1].y == 0.0f);
}

// Point rows are judged by their element 0.
bool clear_first_on_axis(const draw_row& row) { return row.empty() || clear_on_x_or_y_axis(row[0]); }

// Elements 0 to count - 1 of row (as far as it has them) := zero.
void clear_zero_row(draw_row& row, std::size_t count) {
  const std::size_t n = std::min(count, row.size());
  for (std::size_t j = 0; j < n; ++j) vec_zero(row[j]);
}

// Element i of a parallel screen-point list, when it has one.
void clear_zero_parallel(std::vector<卍Vector>& points, std::size_t i) {
  if (i < points.size()) vec_zero(points[i]);
}

// ---- The walk ------------------------------------------------------------------

// The walk of from's mode over the indices of a list of len entries with
// count n (see the header). stop_at_cleared false: a cleared entry in the
// tail is skipped instead of ending the walk.
template <class ClearedFn, class ZeroFn>
void clear_walk(std::size_t len, int n, int from, bool stop_at_cleared, ClearedFn cleared, ZeroFn zero) {
  if (from == -1) {
    // n itself is included; 64-bit so that n + 1 cannot overflow.
    const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(n) + 1, static_cast<std::int64_t>(len));
    for (std::int64_t i = 0; i < end; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!cleared(k)) zero(k);
    }
    return;
  }
  const std::int64_t start = std::max<std::int64_t>(static_cast<std::int64_t>(from) + 1, 0);
  for (std::int64_t i = start; i < static_cast<std::int64_t>(len); ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (cleared(k)) {
      if (stop_at_cleared) break;
      continue;
    }
    zero(k);
  }
}

// A list of rows whose element 1 marks it cleared; zeroes elements
// 0 to count - 1.
void clear_segment_rows(std::vector<draw_row>& rows, int n, int from, std::size_t count) {
  clear_walk(
      rows.size(), n, from, true, [&](std::size_t i) { return clear_second_at_origin(rows[i]); },
      [&](std::size_t i) { clear_zero_row(rows[i], count); });
}

// Plain points with their kept screen copies.
void clear_points(std::vector<卍Vector>& points, std::vector<卍Vector>& screen, int n, int from) {
  clear_walk(
      points.size(), n, from, true, [&](std::size_t i) { return clear_on_x_or_y_axis(points[i]); },
      [&](std::size_t i) {
        vec_zero(points[i]);
        clear_zero_parallel(screen, i);
      });
}

// Coloured rows (position, colour) with their screen copies.
void clear_point_rows(std::vector<draw_row>& rows, std::vector<卍Vector>& screen, int n, int from,
                      bool stop_at_cleared) {
  clear_walk(
      rows.size(), n, from, stop_at_cleared, [&](std::size_t i) { return clear_first_on_axis(rows[i]); },
      [&](std::size_t i) {
        clear_zero_row(rows[i], 2);
        clear_zero_parallel(screen, i);
      });
}

void clear_faces(int from) { clear_segment_rows(画厶囗G.entries, 画厶囗G.used, from, 4); }

void clear_coloured_points(int from) {
  clear_point_rows(画点G.rows, 画点G.row_screen_points, 画点G.rows_used, from, false);
}

// Every live polyline of the four curve line sets, whatever the walk.
void clear_curve_polylines() {
  for (int k = 0; k < 4; ++k) {
    LineDrawSet& lines = overlay_curve(k).line_set;
    clear_segment_rows(lines.V段序V4乛画, lines.polylines_used, -1, 4);
  }
}

void clear_curve_handles(int from) {
  for (int k = 0; k < 4; ++k) {
    PointDrawSet& handles = overlay_curve(k).handle_set;
    clear_points(handles.points, handles.projected_points, handles.used, from);
  }
}

void clear_hint_anchors(int from) {
  clear_point_rows(hint_texts.anchors, hint_texts.anchor_screen_points, hint_texts.next, from, true);
}

}  // namespace

void overlay_clear_shared(int from) {
  clear_segment_rows(画线G.segments, 画线G.segments_used, from, 2);
  clear_segment_rows(画线G.V段序V4乛画, 画线G.polylines_used, from, 4);
  clear_points(画点G.points, 画点G.projected_points, 画点G.used, from);
  clear_point_rows(VV丅画G.rows, marker_screen_points, VV丅画G.used, from, true);
  clear_segment_rows(V段序V2一一卅彡画G.rows, V段序V2一一卅彡画G.used, from, 2);
  clear_segment_rows(画厶G.entries, 画厶G.used, from, 3);
  clear_segment_rows(画囗G.entries, 画囗G.used, from, 4);
  // The colour in element 4 stays with the face.
  clear_faces(from);
  clear_hint_anchors(from);
  clear_coloured_points(from);
}

void overlay_clear_curves(int from) {
  clear_curve_polylines();
  clear_curve_handles(from);
  clear_faces(from);
  clear_coloured_points(from);
}

void overlay_disable_curves() {
  for (int k = 0; k < 4; ++k) overlay_curve(k).handle_set.used = -1;
  for (int k = 0; k < 4; ++k) overlay_curve(k).line_set.polylines_used = -1;
  画线G.segments_used = -1;
  画厶囗G.used = -1;
  画点G.rows_used = -1;
}

void overlay_clear_point_rows() { clear_coloured_points(-1); }

void overlay_clear_handle_segments() {
  clear_segment_rows(V段序V3一一画dbG.rows, V段序V3一一画dbG.used, -1, 2);
}

void overlay_clear_handle_marks() {
  overlay_clear_point_rows();
  overlay_clear_handle_segments();
}

void overlay_clear_handle_tool_cancel() {
  overlay_clear_handle_segments();
  clear_curve_polylines();
  clear_curve_handles(-1);
  clear_coloured_points(-1);
  clear_hint_anchors(-1);
}
