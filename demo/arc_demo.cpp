// The arc edit: a wavy grid row turned into the arc through its first,
// middle and last vertex.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "demo/demo_common.h"
#include "demo/modal_operator.h"
#include "demo/overlays.h"

namespace demo {

namespace {

// Runs one arc edit from start to finish and checks it against geometry worked out here. A scene
// is built, the library's size, start and handle calls are made in order, a mouse drag is played
// through the modal operator, and the arc is applied. The circle helpers then measure how far the
// path vertices lie from the expected arc, using the positions taken before the first library call
// and after the apply. The overlays captured at the start and mid-drag become the stages of the
// picture written at the end.
struct Circle {
  double centre[3];
  double normal[3];  // unit
  double radius;
};

// The circle through three points.
Circle circle_through(const Co& p1, const Co& p2, const Co& p3) {
  // With p3 as origin, the centre is p3 + ((|a|²b - |b|²a) x n) / (2|n|²), where n = a x b. For
  // (1,0,0), (0,1,0), (-1,0,0): a = (2,0,0), b = (1,1,0), n = (0,0,2), t = (0,4,0), c = (8,0,0),
  // so the centre's x is -1 + 8 / 8 = 0. The three points must not lie on one line, because n is
  // then zero and both divisions below use its length.
  const double a[3] = {double(p1[0]) - p3[0], double(p1[1]) - p3[1], double(p1[2]) - p3[2]};
  const double b[3] = {double(p2[0]) - p3[0], double(p2[1]) - p3[1], double(p2[2]) - p3[2]};
  const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double aa = dot3(a, a), bb = dot3(b, b), nn = dot3(n, n);
  const double t[3] = {aa * b[0] - bb * a[0], aa * b[1] - bb * a[1], aa * b[2] - bb * a[2]};
  const double c[3] = {t[1] * n[2] - t[2] * n[1], t[2] * n[0] - t[0] * n[2], t[0] * n[1] - t[1] * n[0]};
  Circle circle{};
  const double len = std::sqrt(nn);
  for (int i = 0; i < 3; ++i) {
    circle.centre[i] = p3[std::size_t(i)] + c[i] / (2.0 * nn);
    // The normal's sign follows the order of the points. distance_from_circle gives the same
    // result for either sign.
    circle.normal[i] = n[i] / len;
  }
  const double r[3] = {p1[0] - circle.centre[0], p1[1] - circle.centre[1], p1[2] - circle.centre[2]};
  circle.radius = std::sqrt(dot3(r, r));
  return circle;
}

// Distance of p from the circle (not from its disc).
double distance_from_circle(const Circle& c, const Co& p) {
  // Splits the offset from the centre into a part along the normal and a part in the plane, then
  // joins the plane part's miss of the radius with the height. For a unit circle in the xy plane
  // and p = (4, 0, 4), the radial miss is 3, the height 4 and the distance 5.
  const double d[3] = {p[0] - c.centre[0], p[1] - c.centre[1], p[2] - c.centre[2]};
  const double off_plane = dot3(d, c.normal);
  const double in_plane[3] = {d[0] - off_plane * c.normal[0], d[1] - off_plane * c.normal[1],
                              d[2] - off_plane * c.normal[2]};
  const double radial = std::sqrt(dot3(in_plane, in_plane)) - c.radius;
  return std::sqrt(radial * radial + off_plane * off_plane);
}

// The unsigned angle at the centre, from 0 to pi, so a sweep of more than half a turn has to be
// summed from parts.
double angle_between(const Circle& c, const Co& a, const Co& b) {
  const double u[3] = {a[0] - c.centre[0], a[1] - c.centre[1], a[2] - c.centre[2]};
  const double v[3] = {b[0] - c.centre[0], b[1] - c.centre[1], b[2] - c.centre[2]};
  const double cosine = dot3(u, v) / std::sqrt(dot3(u, u) * dot3(v, v));
  // Rounding can push the cosine of nearly parallel vectors just past 1, where acos would return
  // NaN.
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

void print_handover(const Overlays& o) {
  print_handover_heading();
  for (int k = 0; k < 4; ++k) {
    const ArcOverlay& arc = o.arcs[k];
    std::printf("  下上圆画    arc %d: handles %d, segments %d", k, arc.handles.count, arc.segments.count);
    // The position is read from element 0, so the point list is tested as well as the count.
    if (arc.handles.count > 0 && !arc.handle_points.empty()) {
      std::printf(", handle at (%.1f, %.1f) px, ", arc.handle_points[0].x, arc.handle_points[0].y);
      print_colour(arc.segments.colour);
    }
    // Records of paths that were not collected hand over nothing alike.
    if (rest_alike(o.arcs, k, [&](const ArcOverlay& a) {
          // Only the two counts are compared; differing handle positions or colours still count as
          // alike.
          return a.handles.count == arc.handles.count && a.segments.count == arc.segments.count;
        })) {
      std::printf(" (arcs %d to 3 alike)\n", k);
      break;
    }
    std::printf("\n");
  }
  std::printf("  下上画bl    points %d, segments %d, polylines %d, triangles %d, quads %d, faces %d\n",
              o.points.count, o.segments.count, o.polylines.count, o.triangles.count, o.quads.count,
              o.faces.count);
  print_hint_handover(o);
}

}  // namespace

bool run_arc_edit(const LibraryApi& api, EditScene& scene, const std::string& svg_path) {
  const SceneDesc desc = arc_scene_desc();
  // Kept for the printout and for the note that sets it beside the segment count the start
  // produced.
  const int segments_setting = desc.setting(reinterpret_cast<const char*>(u8"ip每节曲段数"));
  build_edit_scene(scene, desc);
  std::printf("\nhost records (Blender 2.80 layout): a context with a window and a screen whose 3D view\n"
              "  is orthographic, region %d x %d px; a Main with the scene \"Scene\" holding\n"
              "  ppTarnixS/ip每节曲段数 = %d; the mesh object \"Grid\": %d x %d quads, %d vertices,\n"
              "  %d edges, row %d selected and displaced up and down: a wavy path of %zu vertices\n",
              kRegionWidth, kRegionHeight, segments_setting, desc.columns, desc.rows, scene.mesh.totvert,
              scene.mesh.totedge, desc.path_row, scene.path.size());
  // The baseline for every later comparison, taken before the library is called, so a vertex moved
  // by any of the calls shows up.
  const std::vector<Co> before = scene.world_positions();

  // The script side's calls.
  std::printf("\niDiffMain(C) = %d\n", api.diff_main(scene.context()));
  // The sizes are fetched before the start, and the same record serves both the first handover and
  // each one during the drag.
  OverlaySizes sizes;
  int* s = sizes.shared;
  api.size_shared(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
  std::printf("Δ定义画数: points %d, segments %d, polylines %d, rows %d, triangles %d, quads %d, faces %d\n",
              s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
  api.size_arcs(&sizes.arc_handles, &sizes.arc_segments, &sizes.arc_handle_rows);
  std::printf("Δ定义画圆数: handles %d, segments %d, handle rows %d\n", sizes.arc_handles, sizes.arc_segments,
              sizes.arc_handle_rows);
  const int started = api.arc_start(scene.context(), scene.object(), 0, 0, 0, 0);
  // A failed start ends the run here, with no picture written.
  if (!report_start("iΔΔ画弧多条", "arc", started)) return false;
  Overlays overlays;
  hand_over_overlays(api, sizes, overlays);
  print_handover(overlays);
  // A copy, because the drag changes overlays and the first picture stage needs them as they were
  // at the start.
  const Overlays at_start = overlays;

  // The interactive edit: the middle handle hovered, grabbed and dragged down
  // over a few events, as the modal operator sends them. The arc stays
  // between the rows beside the path, so the applied faces do not fold.
  Overlays dragging;
  std::vector<Pixel> trail;
  const bool interactive = api.has_handle_tool() && overlays.arcs[0].handles.count > 0;
  if (interactive) {
    print_operator_heading();
    ModalOperator op(api, scene, sizes, hand_over_overlays, overlays);
    // Copied by value, so the offsets below stay relative to where the handle was before the drag.
    const RegionPoint2 handle = overlays.arcs[0].handle_points[0];
    say("the mouse comes over the middle handle: the handle tool marks it yellow");
    // The first event lands 50 px from the handle and the next about 4 px from it, so the hover is
    // seen to begin.
    op.move(handle.x + 40.0f, handle.y - 30.0f);
    op.move(handle.x + 3.0f, handle.y - 3.0f);
    say("the left button grabs it (red)");
    op.press(kLeftMouse);
    trail.push_back({float(op.mouse_x()), float(op.mouse_y())});
    say("the mouse drags it down: the arc follows its middle point along its line of travel and flattens");
    // Each offset is measured from the handle's starting point, not from the previous event: the
    // drag ends at (9, -22), not at the sum of the three.
    for (const Pixel& d : std::vector<Pixel>{{4.0f, -6.0f}, {7.0f, -14.0f}, {9.0f, -22.0f}}) {
      op.move(handle.x + d[0], handle.y + d[1]);
      trail.push_back({float(op.mouse_x()), float(op.mouse_y())});
    }
    // Captured before the release, so the second stage shows the handle still grabbed.
    dragging = overlays;
    say("the left button is released");
    op.release(kLeftMouse);
  }
  const RegionPoint2 dragged = overlays.arcs[0].handle_points.empty() ? RegionPoint2{} : overlays.arcs[0].handle_points[0];

  // The apply is an optional export. Without it the run goes on and reports an unchanged mesh.
  const bool applied = api.arc_apply != nullptr;
  if (applied) {
    api.arc_apply(nullptr, scene.object(), 0, -1);
    std::printf("Δ应用圆弧1块(NULL, ob, flag 0, block -1): done\n");
  } else {
    std::printf("Δ应用圆弧1块 is not exported by this library: the arc is not applied\n");
  }
  const std::vector<Co> after = scene.world_positions();

  // The result: the path on the circle through its first vertex, the middle
  // handle where the drag left it and its last vertex, evenly spaced; every
  // other vertex where it was.
  const std::vector<int>& path = scene.path;
  const Co& first = before[std::size_t(path.front())];
  // After a drag, the expected circle goes through the handle's region position turned back into
  // world space; otherwise it goes through the path's own middle vertex.
  const Co middle = interactive ? scene.from_region(dragged.x, dragged.y) : before[std::size_t(path[path.size() / 2])];
  const Co& last = before[std::size_t(path.back())];
  const Circle circle = circle_through(first, middle, last);
  // The samples are a polyline inscribed in the circle: its chords sag
  // inside the circle by up to this much.
  const int segment_count = std::max(1, overlays.arcs[0].segments.count);
  // Summed over two parts because angle_between stops at pi: two parts of 100 degrees give 200,
  // while first to last directly would give 160.
  const double sweep = angle_between(circle, first, middle) + angle_between(circle, middle, last);
  // The gap between a chord's midpoint and the circle is r(1 - cos(half the step)). With radius
  // 10, a sweep of 2 radians and 20 segments, the half step is 0.05 and the sag about 0.0125.
  // Distances of this size after the apply come from the sampling.
  const double chord_sag = circle.radius * (1.0 - std::cos(sweep / (2.0 * segment_count)));
  double max_distance = 0.0, max_before = 0.0;
  // Both maxima are taken against the same final circle, so the earlier figure shows how far the
  // path was from the dragged arc.
  for (int v : path) {
    max_distance = std::max(max_distance, distance_from_circle(circle, after[std::size_t(v)]));
    max_before = std::max(max_before, distance_from_circle(circle, before[std::size_t(v)]));
  }
  const Moved moved = count_moved(before, after, path);
  const Spacing spacing_before = path_spacing(before, path), spacing_after = path_spacing(after, path);
  const Co start_middle = before[std::size_t(path[path.size() / 2])];
  std::vector<std::string> notes;
  notes.push_back(format("Arc through the path's first, middle and last vertex: the start sampled it into %.0f "
                         "segments (segments per section = %.0f, per path vertex).",
                         overlays.arcs[0].segments.count, segments_setting));
  if (interactive) {
    std::printf("  the middle handle moved by (%.3f, %.3f) from the middle vertex\n", middle[0] - start_middle[0],
                middle[1] - start_middle[1]);
    notes.push_back(format("The handle tool (one call of its step per window event): the middle handle dragged by "
                           "(%.2f, %.2f); the arc through the path's ends and the dragged handle, radius %.3f.",
                           middle[0] - start_middle[0], middle[1] - start_middle[1], circle.radius));
  }
  if (applied) {
    std::printf("  path vertices moved: %d of %zu; other vertices moved: %d\n", moved.on_path, path.size(),
                moved.others);
    std::printf("  max distance of the path vertices from the %s circle: %.2g (before: %.3f); radius %.3f,\n"
                "    the sampled arc's chords lie up to %.2g inside it\n",
                interactive ? "dragged arc's" : "arc's", max_distance, max_before, circle.radius, chord_sag);
    print_spacing(spacing_before, spacing_after);
    print_rows_beside(scene, after);
    notes.push_back(format("After the apply: the path vertices lie within %.2g of that circle (before: up to %.3f; "
                           "the sampled chords sag %.2g).",
                           max_distance, max_before, chord_sag));
    notes.push_back(spacing_note(spacing_before, spacing_after, moved));
  } else {
    notes.push_back("This library has no arc apply: the last view shows the mesh unchanged.");
  }
  notes.push_back("Overlays as the add-on's draw callback gets them: the sampled arc, its middle handle, the "
                  "translucent face, the handle triangle (red when grabbed), the hint text.");

  EditPicture picture;
  set_picture_mesh(picture, scene);
  picture.title = "tarnix64 arc edit: a wavy edge path turned into an arc, its middle handle dragged";
  const std::vector<Pixel> before_px = to_pixels(scene, before), after_px = to_pixels(scene, after);
  picture.stages.push_back(overlay_stage("1  Arc tool started: the selected path and the tool's overlays",
                                         "(1) Grid - arc tool running", before_px, &at_start));
  if (interactive) {
    // The mesh is drawn at its starting positions here; only the overlays and the mouse trail come
    // from the drag.
    picture.stages.push_back(overlay_stage("2  Middle handle grabbed and dragged: the arc follows (draw callback mid-drag)",
                                           "(1) Grid - dragging the middle handle", before_px, &dragging, trail));
  }
  if (applied) {
    picture.stages.push_back(applied_stage(picture, "Arc applied: the path vertices on the dragged arc",
                                           "(1) Grid - arc applied", before_px, after_px, &overlays));
  } else {
    // The number depends on whether the drag stage was added: 3 with it, 2 without.
    PictureStage not_applied = overlay_stage(std::to_string(picture.stages.size() + 1) + "  Arc apply: not in this library",
                                             "(1) Grid - not applied", before_px, nullptr);
    not_applied.note = "This library has no arc apply: nothing applied";
    picture.stages.push_back(not_applied);
  }
  picture.notes = notes;

  return write_picture(svg_path, picture);
}

}  // namespace demo
