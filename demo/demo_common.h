// What the demonstration's two edits share: plain geometry on world
// positions for the console summaries and the picture's notes, and the
// region pixels of a scene's vertices.
#pragma once

#include <string>
#include <vector>

#include "demo/edit_scene.h"
#include "demo/library_api.h"
#include "demo/overlays.h"
#include "demo/svg_picture.h"

namespace demo {

double dot3(const double a[3], const double b[3]);
double distance(const Co& a, const Co& b);

// The shortest and longest step between neighbours along a path.
struct Spacing {
  double min = 1e300;
  double max = 0.0;
};
Spacing path_spacing(const std::vector<Co>& world, const std::vector<int>& path);

// Vertices that moved, on the path and off it.
struct Moved {
  int on_path = 0;
  int others = 0;
};
Moved count_moved(const std::vector<Co>& before, const std::vector<Co>& after, const std::vector<int>& path);

// The console line and the picture's note on the path's spacing before and
// after an edit.
void print_spacing(const Spacing& before, const Spacing& after);
std::string spacing_note(const Spacing& before, const Spacing& after, const Moved& moved);

// The console line on whether the path, as it stands in world, keeps
// strictly between the grid rows just below and above it at every column:
// where it reaches one of them, the faces between fold over each other.
void print_rows_beside(const EditScene& scene, const std::vector<Co>& world);

// printf-style text of up to three numbers.
std::string format(const char* f, double a, double b = 0.0, double c = 0.0);

std::vector<Pixel> to_pixels(const EditScene& scene, const std::vector<Co>& world);
void print_colour(const float c[4]);

// The mesh of scene as the picture draws it: edges, faces, the selected
// edges and the path.
void set_picture_mesh(EditPicture& picture, const EditScene& scene);

// The two edits: each builds its own file, calls the library as the script
// side does, prints a summary and writes its picture to svg_path. Result:
// true when the picture was written; false with a message on stderr.
bool run_arc_edit(const LibraryApi& api, EditScene& scene, const std::string& svg_path);
bool run_curve_edit(const LibraryApi& api, EditScene& scene, const std::string& svg_path);

// A view of the mesh at a stage of an edit (vertices in region pixels)
// with the overlays the draw callback had then and the mouse at the
// stage's events.
PictureStage overlay_stage(const std::string& caption, const std::string& label, const std::vector<Pixel>& vertices,
                           const Overlays* overlays, const std::vector<Pixel>& mouse = {});
// The view after the apply, numbered after the picture's stages so far:
// the mesh after it over the path before and the overlays' guide.
PictureStage applied_stage(const EditPicture& picture, const std::string& caption, const std::string& label,
                           const std::vector<Pixel>& before, const std::vector<Pixel>& after, const Overlays* overlays);

// Prints the call of a tool's start (name) and its result; false, with a
// message on stderr, when the tool did not start.
bool report_start(const char* name, const char* tool, int started);

// Whether the overlay records k to 3 hand over alike (same(record) for each),
// so that the console shows record k for all of them; never for record 0 or 3.
template <class Record, class Same>
bool rest_alike(const Record (&records)[4], int k, Same same) {
  if (k == 0 || k >= 3) return false;
  for (int i = k; i < 4; ++i) {
    if (!same(records[i])) return false;
  }
  return true;
}

// Prints the heading of the hand-over's summary: what the counts mean.
void print_handover_heading();

// Prints the heading of the interactive edit's steps (ModalOperator prints
// each), and what the user does next.
void print_operator_heading();
void say(const char* what);

// Prints the hand-over of 下上点厶画 and 下上字画.
void print_hint_handover(const Overlays& o);

// Writes the picture to svg_path and says where; false, with a message on
// stderr, when it could not be written.
bool write_picture(const std::string& svg_path, const EditPicture& picture);

}  // namespace demo
