// Taking overlay geometry off the screen. Zeroing an entry makes it empty by
// the readers' rule, so the next hand-over blanks it; counts stay, so the
// zeroed entries keep being handed over as blank slots. Disabling sets a
// count to -1: the set then hands back only that count.
//
// Two walks, chosen by `from`, over one list with its count n:
// - from = -1 (all): every index up to and including n whose entry is not
//   already cleared is zeroed;
// - any other from (tail): the indices up to and including from are
//   skipped; from from + 1 on, entries are zeroed up to the first one that
//   is already cleared, where the walk ends.
// Every walk also ends at the end of its list, and a parallel list of screen
// points is zeroed only where it has an element. What counts as "already
// cleared" is the clearing's own test per list (stricter than the readers'
// rule for points: x = 0 or y = 0).
//
// Core library: no host record.
#pragma once

// The ten shared lists: 画线G segments and polylines, 画点G points, VV丅画G,
// V段序V2一一卅彡画G, 画厶G, 画囗G, 画厶囗G (corners only), the hint anchors
// (texts stay) and 画点G rows.
void overlay_clear_shared(int from);

// The curve records: every live polyline up to polylines_used whatever from
// is, the handle points in from's walk; then 画厶囗G and 画点G rows as in
// overlay_clear_shared.
void overlay_clear_curves(int from);

// used of the four curve handle sets, polylines_used of their line sets,
// 画线G.segments_used, 画厶囗G.used and 画点G.rows_used := -1.
void overlay_disable_curves();

// ---- What the handle tool empties (every walk from = -1, counts kept) -----------

// The coloured rows of 画点G (position, colour and screen copy of each row
// whose position has x and y both different from 0).
void overlay_clear_point_rows();

// The tangent-handle segments of V段序V3一一画dbG: both ends of each entry
// whose second end is not at x = y = 0; the colour stays.
void overlay_clear_handle_segments();

// The hover marker and the tangent handles, in this order: the coloured rows
// of 画点G, then the tangent-handle segments (the two above).
void overlay_clear_handle_marks();

// The cancel of the handle tool, in this order: V段序V3一一画dbG's segments,
// the polylines of the four curve line sets, the handle points (with their
// screen copies) of the four curve handle sets, the rows of 画点G, the hint
// anchors (the texts stay). The arc records, the faces and every count stay.
void overlay_clear_handle_tool_cancel();
