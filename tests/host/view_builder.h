// Builders of screens for the view and overlay tests: a window with a mouse
// event, a screen with a 3D view (a header and a window region of known size
// and place, its RegionView3D) and node editors whose spaces show node trees
// through a View2D. Built on th::Host and its layout table; never the
// module's record headers.
#pragma once

#include <string>
#include <vector>

#include "tests/host/host.h"

namespace th {

// The float rectangle rctf.
struct RectF {
  float xmin = 0.0f;
  float xmax = 0.0f;
  float ymin = 0.0f;
  float ymax = 0.0f;
};

// An orthographic view that scales by (sx, sy, sz) and then translates by
// (tx, ty, tz): persmat row by row. With power-of-two factors the
// projection is exact in float.
std::vector<float> ortho_persmat(float sx, float sy, float sz, float tx, float ty, float tz);

// A RegionView3D description: persmat and viewmat row by row (empty:
// identity), winmat the identity.
View3DDesc view3d_desc(const std::vector<float>& persmat, char is_persp, const std::vector<float>& viewmat = {},
                       char persp = 1);

// Writes cur and mask of the View2D embedded in region.
void set_view2d(const Rec& region, const RectF& cur, const RectI& mask);

struct View3DFile {
  Rec window, event, screen, area, header, region, rv3d, ctx;
};

struct View3DFileDesc {
  short sizex = 200;
  short sizey = 100;
  RectI winrct{10, 209, 20, 119};  // where the region sits in the window
  View3DDesc view{};
  EventDesc event{};  // the mouse in window coordinates
};

// One node editor space: its type, tree type name and tree (may be empty).
struct NodeSpaceDesc {
  char spacetype = layout::kSPACE_NODE;
  std::string tree_idname = "kesto_nodes";
  Rec tree{};
};

class ViewBuilder {
 public:
  explicit ViewBuilder(Host& host) : host_(host) {}

  // A window with the mouse event, a screen with one 3D view and a context
  // of window, screen, that area and its window region.
  View3DFile view3d_file(const View3DFileDesc& desc = {});

  // A node tree data-block ("NT" + name) of that tree type.
  Rec node_tree(const std::string& name, const std::string& idname);

  // A node editor area appended to screen: its spaces in order (the first
  // the active one), a header region and, when with_window, a window region
  // whose View2D maps cur onto mask. Returns the window region (empty
  // without one).
  Rec add_node_editor(const Rec& screen, const std::vector<NodeSpaceDesc>& spaces, bool with_window = true,
                      const RectF& cur = {0.0f, 100.0f, 0.0f, 50.0f}, const RectI& mask = {0, 200, 0, 100});

 private:
  Host& host_;
};

}  // namespace th
