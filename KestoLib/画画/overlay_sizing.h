// Sizing of the overlay buffers: the script side calls these once, allocates
// its arrays from the sizes they report, and from then on hands the arrays
// to the projection exports. Sizing changes capacities and list lengths
// only: entries that exist stay, and no count changes, so sizing never
// turns a set on.
//
// Core library: no host record.
#pragma once

// The shared sets: 画点G to 300 points and 5 coloured rows (colour cyan),
// 画线G to 1000 polylines and 10 segments, 画厶G, 画囗G and 画厶囗G to 10
// entries each.
// Outputs (each written once):
//   r_points 300, r_segments 10, r_polylines 1000, r_rows 5,
//   r_triangles, r_quads, r_faces 10
void overlay_size_shared_sets(int* r_points, int* r_segments, int* r_polylines, int* r_rows, int* r_triangles,
                              int* r_quads, int* r_faces);

// The four curve records' sets (300 handles, 10 segments, 1000 polylines
// each), then 画点G down to 5 points and 5 rows and 画厶囗G to 5 entries; the
// screen triangles get a half width of 5, print_count becomes 5.
// Outputs: r_handles 300, r_segments 10, r_polylines 1000, r_rows, r_points,
// r_points_again 5, r_faces 5.
void overlay_size_curve_sets(int* r_handles, int* r_segments, int* r_polylines, int* r_rows, int* r_points,
                             int* r_points_again, int* r_faces);

// The debug lists: VV丅画G (with its screen points) to 50 rows,
// polylines_db and V段序V3一一画dbG to 30.
// Outputs: r_markers 50, r_polylines 30, r_segments 30.
void overlay_size_debug_lists(int* r_markers, int* r_polylines, int* r_segments);
