// Demonstration: an arc edit as the add-on's script side performs it. The
// program loads tarnix64 by file name, finds the exports it calls by their
// UTF-8 names, lays out a Blender 2.80 file in memory (a grid with a wavy
// edge path selected, seen in an orthographic 3D view), starts the arc tool,
// reads the overlays back as the draw callback does, applies the arc and
// writes both states into one SVG file.
//
//   tarnix_demo [picture.svg [library]]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "demo/arc_scene.h"
#include "demo/export_table.h"
#include "demo/library_api.h"
#include "demo/overlays.h"
#include "demo/svg_picture.h"
#include "platform/plat_loader.h"

namespace {

using demo::Co;

// Columns a UTF-8 name takes on a terminal: CJK characters (three-byte
// sequences here) take two.
int text_columns(const std::string& s) {
  int columns = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    columns += n >= 3 ? 2 : 1;
    i += n;
  }
  return columns;
}

void print_export_names(const std::vector<std::string>& names) {
  std::string line;
  int columns = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string item = names[i] + (i + 1 < names.size() ? "," : "");
    const int width = text_columns(item);
    if (!line.empty() && columns + 1 + width > 98) {
      std::printf("  %s\n", line.c_str());
      line.clear();
      columns = 0;
    }
    if (!line.empty()) {
      line += ' ';
      ++columns;
    }
    line += item;
    columns += width;
  }
  if (!line.empty()) std::printf("  %s\n", line.c_str());
}

// ---- Geometry of the result ----------------------------------------------------

struct Circle {
  double centre[3];
  double normal[3];  // unit
  double radius;
};

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The circle through three points.
Circle circle_through(const Co& p1, const Co& p2, const Co& p3) {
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
    circle.normal[i] = n[i] / len;
  }
  const double r[3] = {p1[0] - circle.centre[0], p1[1] - circle.centre[1], p1[2] - circle.centre[2]};
  circle.radius = std::sqrt(dot3(r, r));
  return circle;
}

// Distance of p from the circle (not from its disc).
double distance_from_circle(const Circle& c, const Co& p) {
  const double d[3] = {p[0] - c.centre[0], p[1] - c.centre[1], p[2] - c.centre[2]};
  const double off_plane = dot3(d, c.normal);
  const double in_plane[3] = {d[0] - off_plane * c.normal[0], d[1] - off_plane * c.normal[1],
                              d[2] - off_plane * c.normal[2]};
  const double radial = std::sqrt(dot3(in_plane, in_plane)) - c.radius;
  return std::sqrt(radial * radial + off_plane * off_plane);
}

double distance(const Co& a, const Co& b) {
  const double d[3] = {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
  return std::sqrt(dot3(d, d));
}

double angle_between(const Circle& c, const Co& a, const Co& b) {
  const double u[3] = {a[0] - c.centre[0], a[1] - c.centre[1], a[2] - c.centre[2]};
  const double v[3] = {b[0] - c.centre[0], b[1] - c.centre[1], b[2] - c.centre[2]};
  const double cosine = dot3(u, v) / std::sqrt(dot3(u, u) * dot3(v, v));
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

struct Spacing {
  double min = 1e300;
  double max = 0.0;
};

Spacing path_spacing(const std::vector<Co>& world, const std::vector<int>& path) {
  Spacing s;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double d = distance(world[std::size_t(path[i - 1])], world[std::size_t(path[i])]);
    s.min = std::min(s.min, d);
    s.max = std::max(s.max, d);
  }
  return s;
}

std::string format(const char* f, double a, double b = 0.0, double c = 0.0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

std::vector<demo::Pixel> to_pixels(const demo::ArcScene& scene, const std::vector<Co>& world) {
  std::vector<demo::Pixel> out;
  for (const Co& p : world) out.push_back(scene.to_region(p));
  return out;
}

void print_colour(const float c[4]) { std::printf("colour (%.2f, %.2f, %.2f)", c[0], c[1], c[2]); }

void print_handover(const demo::Overlays& o) {
  std::printf("overlays handed over (the counts the exports wrote):\n");
  for (int k = 0; k < 4; ++k) {
    const demo::ArcOverlay& arc = o.arcs[k];
    std::printf("  下上圆画    arc %d: handles %d, segments %d", k, arc.handles.count, arc.segments.count);
    if (arc.handles.count > 0 && !arc.handle_points.empty()) {
      std::printf(", handle at (%.1f, %.1f) px, ", arc.handle_points[0].x, arc.handle_points[0].y);
      print_colour(arc.segments.colour);
    }
    // Records of paths that were not collected hand over nothing alike.
    const bool rest_alike = k > 0 && std::all_of(o.arcs + k, o.arcs + 4, [&](const demo::ArcOverlay& a) {
      return a.handles.count == arc.handles.count && a.segments.count == arc.segments.count;
    });
    if (rest_alike && k < 3) {
      std::printf(" (arcs %d to 3 alike)\n", k);
      break;
    }
    std::printf("\n");
  }
  std::printf("  下上画bl    points %d, segments %d, polylines %d, triangles %d, quads %d, faces %d\n",
              o.points.count, o.segments.count, o.polylines.count, o.triangles.count, o.quads.count,
              o.faces.count);
  std::printf("  下上点厶画  handle triangles %d\n", o.rows.count);
  std::printf("  下上字画    texts %d", o.texts.count);
  for (int i = 0; i < demo::Overlays::drawable(o.texts, o.label_array.size()); ++i) {
    const demo::LabelOut& l = o.label_array[std::size_t(i)];
    std::printf("%s \"%s\" at (%.0f, %.0f)", i == 0 ? ":" : ",", o.text(i).c_str(), l.x, l.y);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string svg_path = argc > 1 ? argv[1] : "arc_edit.svg";
  const std::string library_path = argc > 2 ? argv[2] : TARNIX_DEMO_LIBRARY;
  std::printf("tarnix64 demonstration: an arc edit, called as the add-on's script side calls it\n\n");

  // The library and its interface.
  LibraryFileTable table = read_library_file_table(library_path);
  if (!table.ok) {
    std::fprintf(stderr, "cannot read the export table: %s\n", table.error.c_str());
    return 1;
  }
  plat_library* library = plat_library_open(library_path);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", library_path.c_str(), plat_library_error().c_str());
    return 1;
  }
  std::printf("%s (%s): %zu exports\n", library_path.c_str(), table.format.c_str(), table.exports.size());
  print_export_names(table.exports);

  demo::LibraryApi api;
  std::vector<demo::ApiLookup> lookups;
  const bool complete = demo::find_library_api(library, api, lookups);
  std::printf("\nexports called, looked up by name:\n");
  for (const demo::ApiLookup& l : lookups) {
    std::printf("  %-9s %s\n", l.found ? "found" : "NOT FOUND", l.name.c_str());
  }
  if (!complete) {
    std::fprintf(stderr, "the library lacks exports the demonstration needs\n");
    plat_library_close(library);
    return 1;
  }

  // The Blender file.
  auto scene = std::make_unique<demo::ArcScene>();
  demo::build_arc_scene(*scene);
  std::printf("\nhost records (Blender 2.80 layout): a context with a window and a screen whose 3D view\n"
              "  is orthographic, region %d x %d px; a Main with the scene \"Scene\" holding\n"
              "  ppTarnixS/ip每节曲段数 = %d; the mesh object \"Grid\": %d x %d quads, %d vertices,\n"
              "  %d edges, row %d selected and displaced up and down: a wavy path of %zu vertices\n",
              demo::kRegionWidth, demo::kRegionHeight, demo::kSegmentsPerVertex, demo::kColumns, demo::kRows,
              scene->mesh.totvert, scene->mesh.totedge, demo::kPathRow, scene->path.size());
  const std::vector<Co> before = scene->world_positions();

  // The script side's calls.
  std::printf("\niDiffMain(C) = %d\n", api.diff_main(scene->context()));
  demo::OverlaySizes sizes;
  int* s = sizes.shared;
  api.size_shared(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
  std::printf("Δ定义画数: points %d, segments %d, polylines %d, rows %d, triangles %d, quads %d, faces %d\n",
              s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
  api.size_arcs(&sizes.arc_handles, &sizes.arc_segments, &sizes.arc_handle_rows);
  std::printf("Δ定义画圆数: handles %d, segments %d, handle rows %d\n", sizes.arc_handles, sizes.arc_segments,
              sizes.arc_handle_rows);
  const int started = api.arc_start(scene->context(), scene->object(), 0, 0, 0, 0);
  std::printf("iΔΔ画弧多条(C, ob, source 0, planeMode 0, autoAxis 0, chineseHints 0) = %d\n", started);
  if (started != 1) {
    std::fprintf(stderr, "the arc tool did not start (result %d)\n", started);
    plat_library_close(library);
    return 1;
  }
  demo::Overlays overlays;
  demo::hand_over_overlays(api, sizes, overlays);
  print_handover(overlays);

  const bool applied = api.arc_apply != nullptr;
  if (applied) {
    api.arc_apply(nullptr, scene->object(), 0, -1);
    std::printf("Δ应用圆弧1块(NULL, ob, flag 0, block -1): done\n");
  } else {
    std::printf("Δ应用圆弧1块 is not exported by this library: the arc is not applied\n");
  }
  const std::vector<Co> after = scene->world_positions();

  // The result: the path on the circle through its first, middle and last
  // vertex, evenly spaced; every other vertex where it was.
  const std::vector<int>& path = scene->path;
  const Circle circle = circle_through(before[std::size_t(path.front())], before[std::size_t(path[path.size() / 2])],
                                       before[std::size_t(path.back())]);
  // The samples are a polyline inscribed in the circle: its chords sag
  // inside the circle by up to this much.
  const int segment_count = std::max(1, overlays.arcs[0].segments.count);
  const double sweep = angle_between(circle, before[std::size_t(path.front())], before[std::size_t(path[path.size() / 2])]) +
                       angle_between(circle, before[std::size_t(path[path.size() / 2])], before[std::size_t(path.back())]);
  const double chord_sag = circle.radius * (1.0 - std::cos(sweep / (2.0 * segment_count)));
  double max_distance = 0.0, max_before = 0.0;
  int moved = 0, others_moved = 0;
  std::vector<bool> on_path(after.size(), false);
  for (int v : path) {
    on_path[std::size_t(v)] = true;
    max_distance = std::max(max_distance, distance_from_circle(circle, after[std::size_t(v)]));
    max_before = std::max(max_before, distance_from_circle(circle, before[std::size_t(v)]));
    if (distance(before[std::size_t(v)], after[std::size_t(v)]) > 0.0) ++moved;
  }
  for (std::size_t v = 0; v < after.size(); ++v) {
    if (!on_path[v] && distance(before[v], after[v]) > 0.0) ++others_moved;
  }
  const Spacing spacing_before = path_spacing(before, path), spacing_after = path_spacing(after, path);
  std::vector<std::string> notes;
  notes.push_back(format("Arc through the path's first, middle and last vertex: radius %.3f; the start sampled it "
                         "into %.0f segments (ip每节曲段数 = %.0f per vertex).",
                         circle.radius, overlays.arcs[0].segments.count, demo::kSegmentsPerVertex));
  if (applied) {
    std::printf("  path vertices moved: %d of %zu; other vertices moved: %d\n", moved, path.size(), others_moved);
    std::printf("  max distance of the path vertices from the circle: %.2g (before: %.3f); radius %.3f,\n"
                "    the sampled arc's chords lie up to %.2g inside it\n",
                max_distance, max_before, circle.radius, chord_sag);
    std::printf("  spacing of the path vertices: %.4f to %.4f (before: %.4f to %.4f)\n", spacing_after.min,
                spacing_after.max, spacing_before.min, spacing_before.max);
    notes.push_back(format("After the apply: the path vertices lie within %.2g of the circle (before: up to %.3f; "
                           "the sampled chords sag %.2g).",
                           max_distance, max_before, chord_sag));
    notes.push_back(format("Spacing of the path vertices: %.4f to %.4f (before: %.3f to ", spacing_after.min,
                           spacing_after.max, spacing_before.min) +
                    format("%.3f); vertices off the path moved: %.0f.", spacing_before.max, others_moved));
  } else {
    notes.push_back("Δ应用圆弧1块 is not exported by this library: the second view shows the mesh unchanged.");
  }
  notes.push_back("Overlays as the draw callback gets them: 下上圆画 (arc segments, middle handle), 下上画bl "
                  "(translucent face), 下上点厶画 (handle triangle), 下上字画 (hint text).");

  demo::ArcEditPicture picture;
  picture.region_width = demo::kRegionWidth;
  picture.region_height = demo::kRegionHeight;
  picture.edges = scene->mesh.edges;
  picture.polys = scene->shape.polys;
  const std::vector<int> selected = th::selected_edges(scene->mesh);
  picture.edge_selected.assign(picture.edges.size(), false);
  for (int e : selected) picture.edge_selected[std::size_t(e)] = true;
  picture.path = path;
  picture.before = to_pixels(*scene, before);
  picture.after = to_pixels(*scene, after);
  picture.overlays = &overlays;
  picture.applied = applied;
  picture.title = "tarnix64 arc edit: a wavy edge path turned into an arc";
  picture.before_caption = "1  iΔΔ画弧多条: the selected path and the arc tool's overlays";
  picture.after_caption = applied ? "2  Δ应用圆弧1块 (flag 0, block -1): the path vertices on the arc"
                                  : "2  Δ应用圆弧1块: not in this library";
  picture.after_note = "Δ应用圆弧1块 is not exported: nothing applied";
  picture.notes = notes;

  plat_library_close(library);
  scene.reset();

  std::string error;
  if (!demo::write_arc_edit_svg(svg_path, picture, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  const std::filesystem::path written = std::filesystem::absolute(svg_path, ec);
  std::printf("\nSVG written: %s\n", ec ? svg_path.c_str() : written.string().c_str());
  return 0;
}
