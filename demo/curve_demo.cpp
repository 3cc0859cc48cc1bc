// The curve edit: a wavy grid row with unevenly spaced vertices smoothed
// into a chain of Bezier sections through evenly spaced nodes, its
// vertices then laid evenly along the curve.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "demo/demo_common.h"
#include "demo/modal_operator.h"
#include "demo/overlays.h"

namespace demo {

namespace {

using Point = RegionPoint2;

// How far the tangent handle is pulled along its line, in pixels, and how
// much its view is magnified about the node.
constexpr double kPull = 60.0;
constexpr float kTangentZoom = 2.5f;

// One operand is widened to double before the subtraction, so the difference is not rounded to
// float first.
double pixel_distance(const Point& a, const Point& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Projects p onto the line through a and b, clamps the foot to the segment and measures from
// there. With a = (0, 0), b = (10, 0) and p = (13, 4) the raw t is 1.3, clamped to 1, and the
// result is hypot(3, 4) = 5.
double distance_from_segment(const Point& p, const Point& a, const Point& b) {
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
  const double vx = double(p.x) - a.x, vy = double(p.y) - a.y;
  const double uu = ux * ux + uy * uy;
  // Two equal end points make uu zero; t then stays 0 and the result is the plain distance to a,
  // without a division by zero.
  const double t = uu > 0.0 ? std::clamp((ux * vx + uy * vy) / uu, 0.0, 1.0) : 0.0;
  return std::hypot(vx - t * ux, vy - t * uy);
}

// The drawn curve's samples, as the hand-over gives them: the first point
// of the first polyline, then the second point of each.
std::vector<Point> curve_samples(const CurveOverlay& curve) {
  // Each polyline takes four point slots, hence the division by 4 for the capacity. Three
  // polylines give four samples, from slots 0, 1, 5 and 9; no polyline gives an empty list, which
  // distance_from_polyline accepts.
  std::vector<Point> out;
  const int n = Overlays::drawable(curve.polylines, curve.polyline_points.size() / 4);
  for (int i = 0; i < n; ++i) {
    if (i == 0) out.push_back(curve.polyline_points[0]);
    out.push_back(curve.polyline_points[std::size_t(4 * i + 1)]);
  }
  return out;
}

// Copies the node positions out, so the result stays as it was when a later hand-over changes the
// overlays. Slots past the reported count are left out.
std::vector<Point> curve_nodes(const CurveOverlay& curve) {
  const int n = Overlays::drawable(curve.handles, curve.handle_points.size());
  return std::vector<Point>(curve.handle_points.begin(), curve.handle_points.begin() + n);
}

// Pixel distance of p from the polyline through samples.
double distance_from_polyline(const Point& p, const std::vector<Point>& samples) {
  // An empty list returns 0, the same value as a point on the curve, so the sample count printed
  // by run_curve_edit has to be read along with the distances.
  if (samples.empty()) return 0.0;
  // Starting from the first sample lets a list of one point work too: the loop over segments then
  // does not run.
  double best = pixel_distance(p, samples[0]);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    best = std::min(best, distance_from_segment(p, samples[i - 1], samples[i]));
  }
  return best;
}

// Smallest and largest of a row of non-negative values. The start values make the first take set
// both ends; without a take, min stays above max. Negative values would not fit, because max
// starts at 0.
struct Range {
  double min = 1e300;
  double max = 0.0;
  void take(double v) {
    min = std::min(min, v);
    max = std::max(max, v);
  }
};

// Prints one line per curve record until the remaining ones have the same counts. If curve 0 is
// filled and 1 to 3 are empty, the output is a line for curve 0 and one for curve 1 that ends with
// "(curves 1 to 3 alike)".
void print_handover(const Overlays& o) {
  print_handover_heading();
  for (int k = 0; k < 4; ++k) {
    const CurveOverlay& curve = o.curves[k];
    std::printf("  下上曲线画  curve %d: handles %d, polylines %d", k, curve.handles.count, curve.polylines.count);
    if (curve.polylines.count > 0) {
      std::printf(", curve ");
      print_colour(curve.polylines.colour);
      std::printf(", handles ");
      print_colour(curve.handles.colour);
    }
    // The comparison looks at the two counts alone, so records that differ just in colour or
    // position are still folded into one line. This branch ends the line itself before it leaves
    // the loop.
    if (rest_alike(o.curves, k, [&](const CurveOverlay& c) {
          return c.handles.count == curve.handles.count && c.polylines.count == curve.polylines.count;
        })) {
      std::printf(" (curves %d to 3 alike)\n", k);
      break;
    }
    std::printf("\n");
  }
  std::printf("  下上曲线画  segments %d, faces %d\n", o.segments.count, o.faces.count);
  print_hint_handover(o);
}

}  // namespace

// Runs the edit from start to picture in a fixed order: build the scene, keep the old positions,
// ask for the array sizes, start the tool, hand over the overlays, play the mouse events, apply,
// measure, draw. Returns false if the tool does not start or the picture cannot be written; the
// measured distances are reported but do not affect the result.
bool run_curve_edit(const LibraryApi& api, EditScene& scene, const std::string& svg_path) {
  const SceneDesc desc = curve_scene_desc();
  const int per_section = desc.setting(reinterpret_cast<const char*>(u8"ip每节曲段数"));
  const int spacing = desc.setting(reinterpret_cast<const char*>(u8"ip乚隔数"));
  build_edit_scene(scene, desc);
  std::printf("\n---- the curve edit ----\n");
  std::printf("host records: a second file of the same kind; its scene's ppTarnixS holds\n"
              "  ip每节曲段数 = %d (samples per curve section) and ip乚隔数 = %d (a curve node on every\n"
              "  path vertex whose index is a multiple of %d); the mesh object \"Grid\": %d x %d quads,\n"
              "  %d vertices, row %d selected and bent into a wave with unevenly spaced vertices:\n"
              "  a path of %zu vertices\n",
              per_section, spacing, spacing, desc.columns, desc.rows, scene.mesh.totvert, desc.path_row,
              scene.path.size());
  // Has to be read before curve_apply moves the vertices: every later comparison and the "before"
  // outline in the last stage use this copy.
  const std::vector<Co> before = scene.world_positions();

  std::printf("\niDiffMain(C) = %d\n", api.diff_main(scene.context()));
  OverlaySizes sizes;
  // The pointer writes straight into sizes, which hand_over_curve_overlays and the modal operator
  // later receive, so this call must come before both.
  int* c = sizes.curve;
  api.size_curves(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6]);
  std::printf("定义曲线画数: handles %d, segments %d, polylines %d (each curve), rows %d, points %d, %d, faces %d\n",
              c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
  // This export is optional. Where it is absent, sizes.debug keeps its initial values and the edit
  // goes on.
  if (api.size_debug != nullptr) {
    // The export prints a trace line of its own on every call.
    std::printf("Δ定义画数db sizes the tangent handles' overlays; the module itself prints the next line,\n"
                "  its own trace of the call (\"《《《 \" and the export's name):\n");
    // Empties this program's own output buffer first, so that the heading above appears before the
    // line the module prints by itself.
    std::fflush(stdout);
    int* d = sizes.debug;
    api.size_debug(&d[0], &d[1], &d[2]);
    std::printf("Δ定义画数db: markers %d, polylines %d, segments %d (the segments: the tangent handles' lines)\n", d[0],
                d[1], d[2]);
  }
  const int started = api.curve_start(scene.context(), scene.object(), 0, 0, 0, 0);
  // Leaves before any overlay is asked for, since there is no running tool to hand one over.
  if (!report_start("iΔΔ画曲线多条", "curve", started)) return false;
  Overlays overlays;
  hand_over_curve_overlays(api, sizes, overlays);
  print_handover(overlays);

  const CurveOverlay& curve = overlays.curves[0];
  const std::vector<Point> samples = curve_samples(curve);
  const std::vector<Point> nodes = curve_nodes(curve);
  const std::vector<Pixel> before_px = to_pixels(scene, before);
  const std::vector<int>& path = scene.path;
  const double unit = desc.pixels_per_unit;  // pixels per world unit, on both axes
  // Pixel is an array and the curve helpers take points with x and y; this joins the two.
  auto as_point = [](const Pixel& p) { return Point{p[0], p[1]}; };
  const Point path_first = as_point(before_px[std::size_t(path.front())]);
  const Point path_last = as_point(before_px[std::size_t(path.back())]);
  Range node_steps;
  // Dividing by unit turns pixels into world units, which works in one step because both axes have
  // the same scale. At 40 pixels per unit, a step of 60 pixels would count as 1.5.
  for (std::size_t i = 1; i < nodes.size(); ++i) node_steps.take(pixel_distance(nodes[i - 1], nodes[i]) / unit);
  // The collector may walk the path from either end.
  const double end_offset =
      nodes.empty() ? 0.0
                    : std::min(std::max(pixel_distance(nodes.front(), path_first), pixel_distance(nodes.back(), path_last)),
                               std::max(pixel_distance(nodes.front(), path_last), pixel_distance(nodes.back(), path_first))) /
                          unit;
  std::printf("  curve 0: %zu nodes, %zu samples; node to node %.3f to %.3f; end nodes within %.2g of the\n"
              "    path's end vertices\n",
              nodes.size(), samples.size(), node_steps.min, node_steps.max, end_offset);

  // A full copy, because overlays is handed over again during the interactive edit while the first
  // picture stage still needs the state at the start.
  const Overlays at_start = overlays;

  // The interactive edit: an inner node dragged down, then W over another
  // node and its out handle pulled outward, as the modal operator sends
  // the events.
  Overlays node_drag, tangent_drag;
  std::vector<Pixel> node_trail, tangent_trail;
  Pixel tangent_node{};
  // With five nodes, held becomes 1 and the node used for the tangent handles is 2, so both lie
  // inside the chain and neither end node, 0 or 4, is touched.
  const bool interactive = api.has_handle_tool() && nodes.size() >= 5;
  bool pulled = false;
  if (interactive) {
    print_operator_heading();
    ModalOperator op(api, scene, sizes, hand_over_curve_overlays, overlays);
    auto mouse = [&op]() { return Pixel{float(op.mouse_x()), float(op.mouse_y())}; };
    const std::size_t held = nodes.size() / 2 - 1;
    // A copy of the position before the drag. All moves below are offsets from it, so they do not
    // shift as the node follows the mouse.
    const Point n = nodes[held];
    say("the mouse comes over an inner curve node (yellow) and the left button grabs it (red)");
    op.move(n.x - 30.0f, n.y + 25.0f);
    // About 4 pixels off the node's centre, after a first move about 39 pixels away. The drag
    // keeps this grab point as its start: from (3, -3) to (8, -40) is 37 pixels down, as y points
    // up.
    op.move(n.x + 3.0f, n.y - 3.0f);
    op.press(kLeftMouse);
    node_trail.push_back(mouse());
    say("the mouse drags it down: the node follows in its path's plane, the curve is rebuilt through it");
    for (const Pixel& d : std::vector<Pixel>{{3.0f, -14.0f}, {6.0f, -28.0f}, {8.0f, -40.0f}}) {
      op.move(n.x + d[0], n.y + d[1]);
      node_trail.push_back(mouse());
    }
    // Copied before the button is released, so the second stage shows the node while it is still
    // held.
    node_drag = overlays;
    op.release(kLeftMouse);

    // Read again from the current overlays: the positions in nodes date from before the drag, and
    // the curve has been rebuilt since.
    const std::vector<Point> now = curve_nodes(overlays.curves[0]);
    const Point t = now[held + 1];
    tangent_node = {t.x, t.y};
    say("over another node W is pressed (the step returns at once) and released: its tangent handles are shown");
    op.move(t.x, t.y);
    op.press(kWKey);
    op.release(kWKey);
    // The third triangle slot is used as the out handle. If it is absent or blank, pulled stays
    // false, and the third stage and its part of the notes are left out.
    if (overlays.row_array.size() > 2 && !Overlays::blank(overlays.row_array[2])) {
      const Point out = Overlays::row_centre(overlays.row_array[2]);
      const double dx = double(out.x) - t.x, dy = double(out.y) - t.y, d = std::hypot(dx, dy);
      say("its out handle (cyan) is grabbed and pulled outward along its line: the node's out factor grows,");
      say("the section after the node bulges toward the handle");
      op.move(out.x + 3.0f, out.y - 3.0f);
      op.press(kLeftMouse);
      tangent_trail.push_back(mouse());
      // Moves in three steps of 20, 40 and 60 pixels along the unit vector from node to handle.
      // With dx = 30 and dy = 40, d is 50 and the first step is (12, 16). The offset (3, -3) of
      // the grab point is kept, so the path of the mouse runs parallel to the handle's line.
      for (double along : {kPull / 3, 2 * kPull / 3, kPull}) {
        op.move(float(out.x + 3.0 + dx / d * along), float(out.y - 3.0 + dy / d * along));
        tangent_trail.push_back(mouse());
      }
      // Again copied while the button is down, for the zoomed stage.
      tangent_drag = overlays;
      op.release(kLeftMouse);
      pulled = true;
      std::printf("  the out handle pulled %.0f px along its line, from %.1f px off the node\n", kPull, d);
    }
  }
  // The curve as last drawn, after all dragging and before the apply. It is the reference for both
  // the old and the new vertex positions below.
  const std::vector<Point> drawn_samples = curve_samples(overlays.curves[0]);

  api.curve_apply(nullptr, scene.object(), 0, -1);
  std::printf("Δ应用曲线1块(NULL, ob, flag 0, block -1): done\n");
  const std::vector<Co> after = scene.world_positions();
  const std::vector<Pixel> after_px = to_pixels(scene, after);

  // The result: the path vertices on the drawn curve, evenly spaced along
  // it, its ends where they were; every other vertex where it was.
  double max_off_curve = 0.0, max_off_before = 0.0;
  // Old and new positions are both measured in pixels against the same final curve, then converted
  // to world units. The pair shows how far the apply had to bring the vertices and how close they
  // ended up.
  for (int v : path) {
    max_off_curve =
        std::max(max_off_curve, distance_from_polyline(as_point(after_px[std::size_t(v)]), drawn_samples) / unit);
    max_off_before =
        std::max(max_off_before, distance_from_polyline(as_point(before_px[std::size_t(v)]), drawn_samples) / unit);
  }
  // Measured in world space in three dimensions, unlike the curve distances, which are taken in
  // the view's plane.
  const double ends_moved = std::max(distance(before[std::size_t(path.front())], after[std::size_t(path.front())]),
                                     distance(before[std::size_t(path.back())], after[std::size_t(path.back())]));
  const Moved moved = count_moved(before, after, path);
  const Spacing spacing_before = path_spacing(before, path), spacing_after = path_spacing(after, path);
  std::printf("  path vertices moved: %d of %zu (the end vertices by %.2g); other vertices moved: %d\n",
              moved.on_path, path.size(), ends_moved, moved.others);
  std::printf("  max distance of the path vertices from the drawn curve: %.2g (before: %.3f)\n", max_off_curve,
              max_off_before);
  print_spacing(spacing_before, spacing_after);
  print_rows_beside(scene, after);

  std::vector<std::string> notes;
  // format takes at most three numbers, so the sentence is built from two calls. The integers are
  // converted to double on the way, hence %.0f.
  notes.push_back(format("Curve through %.0f nodes (node spacing = %.0f, then slid to equal arc length), %.0f samples ",
                         double(nodes.size()), spacing, double(samples.size())) +
                  format("(segments per section = %.0f); node to node %.3f to %.3f.", per_section, node_steps.min,
                         node_steps.max));
  if (interactive) {
    notes.push_back(pulled ? "The handle tool (one call of its step per window event): an inner node dragged down; W over "
                             "another node shows its tangent handles, its out handle pulled outward."
                           : "The handle tool (one call of its step per window event): an inner node dragged down.");
  }
  notes.push_back(format("After the apply: the path vertices lie within %.2g of the drawn curve as the edit left it "
                         "(before: up to %.3f); the end vertices moved by %.2g.",
                         max_off_curve, max_off_before, ends_moved));
  notes.push_back(spacing_note(spacing_before, spacing_after, moved));
  notes.push_back("Overlays as the add-on's draw callback gets them: the curve with its direction barbs, the node "
                  "handles, the translucent face, the handle triangles and the hint text.");

  EditPicture picture;
  set_picture_mesh(picture, scene);
  picture.title = "tarnix64 curve edit: a wavy edge path smoothed into a curve and shaped by hand";
  picture.stages.push_back(overlay_stage("1  Curve tool started: the selected path and the tool's overlays",
                                         "(1) Grid - curve tool running", before_px, &at_start));
  if (interactive) {
    picture.stages.push_back(overlay_stage("2  A curve node grabbed and dragged down: the curve follows (mid-drag)",
                                           "(1) Grid - dragging a curve node", before_px, &node_drag, node_trail));
  }
  if (pulled) {
    // The mouse trail and the overlays keep their unscaled region pixels; the magnification is set
    // on the stage, centred on the node where W was pressed.
    PictureStage tangent_view =
        overlay_stage("3  W over another node: its tangent handles, the out one pulled (mid-drag, 2.5 x)",
                      "(1) Grid - pulling a tangent handle", before_px, &tangent_drag, tangent_trail);
    tangent_view.zoom = kTangentZoom;
    tangent_view.zoom_centre = tangent_node;
    picture.stages.push_back(tangent_view);
  }
  // Must follow the other push_back calls, because applied_stage takes its number from the stages
  // already present: 2 without the interactive edit, 3 after the node drag alone, 4 with both
  // drags.
  picture.stages.push_back(applied_stage(picture, "Curve applied: the path vertices along the curve as shaped",
                                         "(1) Grid - curve applied", before_px, after_px, &overlays));
  picture.notes = notes;

  return write_picture(svg_path, picture);
}

}  // namespace demo
