/*
 * Assembles fake screens out of records allocated by the Host, writing fields at the offsets of
 * the layout table. Child records are made before whatever points to them: the RegionView3D before
 * its region, and the context last, from the finished window, screen, area and region. Both area
 * builders add the header region ahead of the window region. The View2D is written by set_view2d
 * into the region's own memory, so the region has to exist first.
 */
#include "tests/host/view_builder.h"

namespace th {

namespace L = layout;

std::vector<float> ortho_persmat(float sx, float sy, float sz, float tx, float ty, float tz) {
  return {sx, 0.0f, 0.0f, 0.0f,  //
          0.0f, sy, 0.0f, 0.0f,  //
          0.0f, 0.0f, sz, 0.0f,  //
          tx, ty, tz, 1.0f};
}

View3DDesc view3d_desc(const std::vector<float>& persmat, char is_persp, const std::vector<float>& viewmat,
                       char persp) {
  View3DDesc desc;
  desc.persmat = persmat;
  desc.viewmat = viewmat;
  desc.is_persp = is_persp;
  desc.persp = persp;
  return desc;
}

void set_view2d(const Rec& region, const RectF& cur, const RectI& mask) {
  // The order is xmin, xmax, ymin, ymax, not corner by corner.
  const float c[4] = {cur.xmin, cur.xmax, cur.ymin, cur.ymax};
  region.set_floats(L::kARegion_v2d + L::kView2D_cur, c, 4);
  region.set_rect(L::kARegion_v2d + L::kView2D_mask, mask);
}

View3DFile ViewBuilder::view3d_file(const View3DFileDesc& desc) {
  View3DFile f;
  f.window = host_.make_window("View Layer");
  f.event = host_.set_event(f.window, desc.event);
  f.screen = host_.make_screen("Layout");
  f.area = host_.add_area(f.screen, L::kSPACE_VIEW3D);
  f.rv3d = host_.make_rv3d(desc.view);
  f.header = host_.add_region(f.area, {.regiontype = L::kRGN_TYPE_HEADER, .sizex = desc.sizex, .sizey = 26});
  f.region = host_.add_region(f.area, {.regiontype = L::kRGN_TYPE_WINDOW,
                                       .winrct = desc.winrct,
                                       .sizex = desc.sizex,
                                       .sizey = desc.sizey,
                                       .regiondata = f.rv3d});
  f.ctx = host_.make_context({.window = f.window, .screen = f.screen, .area = f.area, .region = f.region});
  return f;
}

Rec ViewBuilder::node_tree(const std::string& name, const std::string& idname) {
  Rec tree = host_.make_id(L::kbNodeTreeSize, "NT", name);
  // Zeroes the whole 64-byte field, so no old bytes can follow a shorter name.
  std::memset(tree.p + L::kbNodeTree_idname, 0, 64);
  tree.set_text(L::kbNodeTree_idname, 64, idname);
  return tree;
}

Rec ViewBuilder::add_node_editor(const Rec& screen, const std::vector<NodeSpaceDesc>& spaces, bool with_window,
                                 const RectF& cur, const RectI& mask) {
  Rec area = host_.add_area(screen, L::kSPACE_NODE);
  for (const NodeSpaceDesc& desc : spaces) {
    Rec space = host_.alloc(L::kSpaceNodeSize);
    space.set<char>(L::kSpaceNode_spacetype, desc.spacetype);
    space.set_ptr(L::kSpaceNode_nodetree, desc.tree);
    std::memset(space.p + L::kSpaceNode_tree_idname, 0, 64);
    space.set_text(L::kSpaceNode_tree_idname, 64, desc.tree_idname);
    Host::list_append(area, L::kScrArea_spacedata, space);
  }
  host_.add_region(area, {.regiontype = L::kRGN_TYPE_HEADER});
  // Without a window region, cur and mask go unused.
  if (!with_window) return {};
  Rec region = host_.add_region(area, {.regiontype = L::kRGN_TYPE_WINDOW,
                                       .sizex = static_cast<short>(mask.xmax - mask.xmin),
                                       .sizey = static_cast<short>(mask.ymax - mask.ymin)});
  set_view2d(region, cur, mask);
  return region;
}

}  // namespace th
