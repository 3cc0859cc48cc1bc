// The picture of a tool edit (the arc or the curve tool): one SVG file with
// two views of the 3D view's region side by side, the mesh before the apply
// with the overlays as the draw callback shows them, and the mesh after the
// apply with the tool's sampled arc or curve as a guide.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "demo/overlays.h"

namespace demo {

using Pixel = std::array<float, 2>;  // region pixels, y up

struct EditPicture {
  int region_width = 0;
  int region_height = 0;
  std::vector<std::array<int, 2>> edges;
  std::vector<std::vector<int>> polys;
  std::vector<bool> edge_selected;  // per edge
  std::vector<int> path;            // the selected path's vertices in order
  std::vector<Pixel> before;        // every vertex, before the apply
  std::vector<Pixel> after;         // every vertex, after the apply
  const Overlays* overlays = nullptr;
  bool applied = false;
  std::string title;
  std::string before_caption;
  std::string after_caption;
  std::string before_label;         // the views' second corner line
  std::string after_label;
  std::string after_note;           // shown in the second view when nothing was applied
  std::vector<std::string> notes;   // lines under the views
};

// Writes the picture; false with r_error when the file cannot be written.
bool write_edit_svg(const std::string& path, const EditPicture& picture, std::string& r_error);

}  // namespace demo
