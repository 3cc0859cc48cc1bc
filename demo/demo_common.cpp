/*
 * Measures what an edit did to a mesh path, builds the stages of its picture and prints the report
 * lines that go with them. Position lists are indexed by vertex and a path is a list of such
 * indices, so the lists before and after an edit must come from the same mesh. World positions
 * pass through to_pixels into the stages, while set_picture_mesh supplies the edges, faces and
 * selection common to the whole picture. Failures of the tool start and of the picture go to
 * stderr and come back as false.
 */
#include "demo/demo_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace demo {

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Equal positions give exactly 0, which count_moved relies on for its test.
double distance(const Co& a, const Co& b) {
  const double d[3] = {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
  return std::sqrt(dot3(d, d));
}

// Takes straight distances between neighbours in path order, not lengths along a curve: vertices
// at 0, 1 and 3 on a line give 1 and 2. A path with fewer than two vertices leaves the Spacing at
// its initial values.
Spacing path_spacing(const std::vector<Co>& world, const std::vector<int>& path) {
  Spacing s;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double d = distance(world[std::size_t(path[i - 1])], world[std::size_t(path[i])]);
    s.min = std::min(s.min, d);
    s.max = std::max(s.max, d);
  }
  return s;
}

// Counts without a tolerance, so even the smallest stored change is a move. A vertex listed twice
// in path would be counted twice on the path. Both position lists need the same length.
Moved count_moved(const std::vector<Co>& before, const std::vector<Co>& after, const std::vector<int>& path) {
  Moved m;
  std::vector<bool> on_path(after.size(), false);
  for (int v : path) {
    on_path[std::size_t(v)] = true;
    if (distance(before[std::size_t(v)], after[std::size_t(v)]) > 0.0) ++m.on_path;
  }
  // Runs after the path loop has set all its marks; otherwise path vertices would also be counted
  // as others.
  for (std::size_t v = 0; v < after.size(); ++v) {
    if (!on_path[v] && distance(before[v], after[v]) > 0.0) ++m.others;
  }
  return m;
}

void print_spacing(const Spacing& before, const Spacing& after) {
  std::printf("  spacing of the path vertices: %.4f to %.4f (before: %.4f to %.4f)\n", after.min, after.max, before.min,
              before.max);
}

// Split into two calls because format takes three numbers and the note has five. The count is
// passed as a double, hence %.0f.
std::string spacing_note(const Spacing& before, const Spacing& after, const Moved& moved) {
  return format("Spacing of the path vertices: %.4f to %.4f (before: %.3f to ", after.min, after.max, before.min) +
         format("%.3f); vertices off the path moved: %.0f.", before.max, moved.others);
}

// Expects a row on either side of the path and a path that runs along the full row from column 0,
// because entry i is compared with column i of the neighbouring rows.
void print_rows_beside(const EditScene& scene, const std::vector<Co>& world) {
  const SceneDesc& d = scene.desc;
  const std::vector<int> below = th::grid_row(d.columns, d.path_row - 1, 0, d.columns);
  const std::vector<int> above = th::grid_row(d.columns, d.path_row + 1, 0, d.columns);
  int folded = 0;
  for (std::size_t i = 0; i < scene.path.size(); ++i) {
    const float y = world[std::size_t(scene.path[i])][1];
    // Touching a neighbouring row counts as folded: between 1 and 4, a y of 3.9 passes and 4 does
    // not. Written as a negation, the test also counts a y that is not a number.
    if (!(y > world[std::size_t(below[i])][1] && y < world[std::size_t(above[i])][1])) ++folded;
  }
  if (folded == 0) {
    std::printf("  the path lies between the rows beside it at all %zu columns: no face folds\n", scene.path.size());
  } else {
    std::printf("  the path crosses a row beside it at %d of %zu columns: the faces there fold over each other\n",
                folded, scene.path.size());
  }
}

// The text is cut at 199 characters. All three numbers are passed on, and printf ignores those the
// format does not use; f may hold up to three conversions, each for a double.
std::string format(const char* f, double a, double b, double c) {
  char buf[200];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// Keeps the order, so the result is indexed by vertex just like world.
std::vector<Pixel> to_pixels(const EditScene& scene, const std::vector<Co>& world) {
  std::vector<Pixel> out;
  for (const Co& p : world) out.push_back(scene.to_region(p));
  return out;
}

void print_colour(const float c[4]) { std::printf("colour (%.2f, %.2f, %.2f)", c[0], c[1], c[2]); }

void set_picture_mesh(EditPicture& picture, const EditScene& scene) {
  picture.region_width = kRegionWidth;
  picture.region_height = kRegionHeight;
  picture.edges = scene.mesh.edges;
  picture.polys = scene.shape.polys;
  const std::vector<int> selected = th::selected_edges(scene.mesh);
  // Sized from the edges copied above, so it has to come after them; the indices of the selected
  // edges then set their flags.
  picture.edge_selected.assign(picture.edges.size(), false);
  for (int e : selected) picture.edge_selected[std::size_t(e)] = true;
  picture.path = scene.path;
}

// Stores the overlays by pointer but copies the vertices and the mouse trail, so the overlays have
// to outlive the stage.
PictureStage overlay_stage(const std::string& caption, const std::string& label, const std::vector<Pixel>& vertices,
                           const Overlays* overlays, const std::vector<Pixel>& mouse) {
  PictureStage stage;
  stage.caption = caption;
  stage.label = label;
  stage.vertices = vertices;
  stage.overlays = overlays;
  stage.mouse = mouse;
  return stage;
}

// The number in the caption is one more than the stages already in the picture, so call this after
// adding the earlier ones: with three present the caption starts with "4". The new positions
// become the stage's vertices and the old ones are kept beside them.
PictureStage applied_stage(const EditPicture& picture, const std::string& caption, const std::string& label,
                           const std::vector<Pixel>& before, const std::vector<Pixel>& after, const Overlays* overlays) {
  PictureStage stage = overlay_stage(std::to_string(picture.stages.size() + 1) + "  " + caption, label, after, overlays);
  stage.applied = true;
  stage.before = before;
  return stage;
}

bool report_start(const char* name, const char* tool, int started) {
  std::printf("%s(C, ob, source 0, planeMode 0, autoAxis 0, chineseHints 0) = %d\n", name, started);
  // Exactly 1 means started; any other result is reported with its value.
  if (started == 1) return true;
  std::fprintf(stderr, "the %s tool did not start (result %d)\n", tool, started);
  return false;
}

void print_handover_heading() {
  std::printf("overlays handed over (the counts the exports wrote; -1: the group holds nothing to draw, it is\n"
              "  unused or cleared, as are the records of paths 1 to 3 here, where one path is selected):\n");
}

void print_operator_heading() {
  std::printf("\nthe interactive edit: the modal operator calls ΔΔ拖乚(C, 0, autoAxis 0, planeMode 0, five slots)\n"
              "  for every window event; the slots it wrote (- not written), and \"redraw\" where it tagged the\n"
              "  3D view, after which the draw callback hands the overlays over again:\n");
}

void say(const char* what) { std::printf("  -- %s\n", what); }

void print_hint_handover(const Overlays& o) {
  std::printf("  下上点厶画  handle triangles %d", o.rows.count);
  const int drawn = o.drawn_rows();
  // Three cases: some triangles are drawn, triangles were handed over but all are blank, or there
  // are none, where the count may also be -1.
  if (drawn > 0) {
    std::printf(", %d drawn (a handle's yellow marker)\n", drawn);
  } else if (o.rows.count > 0) {
    std::printf(", all blank: nothing drawn (the start clears them; the handle tool marks the\n"
                "              handle under the mouse with the yellow triangle the hint speaks of)\n");
  } else {
    std::printf("\n");
  }
  std::printf("  下上字画    texts %d", o.texts.count);
  // The first text follows a colon and the later ones a comma, so no text at all leaves just the
  // count on the line.
  for (int i = 0; i < Overlays::drawable(o.texts, o.label_array.size()); ++i) {
    const LabelOut& l = o.label_array[std::size_t(i)];
    std::printf("%s \"%s\" at (%.0f, %.0f)", i == 0 ? ":" : ",", o.text(i).c_str(), l.x, l.y);
  }
  std::printf("\n");
}

bool write_picture(const std::string& svg_path, const EditPicture& picture) {
  std::string error;
  if (!write_edit_svg(svg_path, picture, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::error_code ec;
  // The error code form does not throw. If the full path cannot be found, the path as given is
  // printed, and the result stays true because the picture is already written.
  const std::filesystem::path written = std::filesystem::absolute(svg_path, ec);
  std::printf("SVG written: %s\n", ec ? svg_path.c_str() : written.string().c_str());
  return true;
}

}  // namespace demo
