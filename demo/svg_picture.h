// The picture of a tool edit (the arc or the curve tool): one SVG file with
// views of the 3D view's region at the stages of the edit, two to a row:
// the mesh with the overlays as the draw callback shows them at that moment
// (after the start, during a drag with the mouse's way), and the mesh after
// the apply with the tool's sampled arc or curve as a guide.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "demo/overlays.h"

namespace demo {

using Pixel = std::array<float, 2>;  // region pixels, y up

// One view: the mesh as it stood at one moment of the edit.
struct PictureStage {
  std::string caption;           // above the view
  std::string label;             // the view's second corner line
  std::vector<Pixel> vertices;   // every vertex
  const Overlays* overlays = nullptr;  // what the draw callback had, with its key
  // After an apply: the path as it stood before (dashed, from before) and
  // the overlays' arc or curve as a guide under the mesh.
  bool applied = false;
  std::vector<Pixel> before;
  std::vector<Pixel> mouse;      // the mouse at the events of this stage, the last one the cursor
  std::string note;              // a boxed note over the view
  // The view magnified by zoom about zoom_centre (region pixels), its
  // labels and key as they are.
  float zoom = 1.0f;
  Pixel zoom_centre{0.0f, 0.0f};
};

struct EditPicture {
  int region_width = 0;
  int region_height = 0;
  std::vector<std::array<int, 2>> edges;
  std::vector<std::vector<int>> polys;
  std::vector<bool> edge_selected;  // per edge
  std::vector<int> path;            // the selected path's vertices in order
  std::string title;
  std::vector<PictureStage> stages;
  std::vector<std::string> notes;   // lines under the views
};

// Writes the picture; false with r_error when the file cannot be written.
bool write_edit_svg(const std::string& path, const EditPicture& picture, std::string& r_error);

}  // namespace demo
