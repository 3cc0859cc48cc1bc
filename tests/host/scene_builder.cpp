/*
 * Builds scenes, view layers, objects and their bases inside one main, and contexts that look at
 * them. The main is made with the builder and goes into every context it returns. A scene comes
 * first, then objects based in one of its layers, then a context for that scene. The latest
 * windowed context leaves its window, screen and 3D view region in members for the test to use.
 */
#include "tests/host/scene_builder.h"

#include <cstddef>
#include <cstring>

namespace th {

namespace L = layout;

void set_parent(const Rec& child, const Rec& parent) { child.set_ptr(L::kObject_parent, parent); }

SceneBuilder::SceneBuilder(Host& host) : host_(host), main_(host.make_main()) {}

SceneRec SceneBuilder::add_scene(const std::string& name, const std::string& layer_name, short layer_flag) {
  SceneRec s;
  s.scene = host_.add_scene(main_, name);
  s.layer = host_.add_view_layer(s.scene, layer_name, layer_flag);
  return s;
}

Rec SceneBuilder::add_layer(const Rec& scene, const std::string& name, short flag) {
  return host_.add_view_layer(scene, name, flag);
}

ObjectRec SceneBuilder::add_object(const Rec& layer, const std::string& name, const Rec& parent,
                                   short base_flag) {
  ObjectRec o;
  o.ob = host_.make_object(name, L::kOB_MESH);
  o.ob.set<int>(L::kID_us, 1);  // linked into a collection, as in a real file
  set_parent(o.ob, parent);
  o.base = host_.add_layer_base(layer, o.ob, base_flag);
  return o;
}

// Gives an existing object a base in layer, so one object can appear in several view layers; the
// returned base is what unlink takes.
Rec SceneBuilder::link(const Rec& layer, const Rec& ob, short base_flag) {
  return host_.add_layer_base(layer, ob, base_flag);
}

// Takes base out of the layer's doubly linked list. From A, B, C, unlinking B makes A.next C and
// C.prev A; unlinking a sole base sets first and last to NULL. The base must be in this layer's
// list, since an end base rewrites the layer's own pointers. The base keeps its next and prev, and
// the object stays.
void SceneBuilder::unlink(const Rec& layer, const Rec& base) {
  void* next = base.get_ptr(L::kLink_next);
  void* prev = base.get_ptr(L::kLink_prev);
  const std::size_t list = L::kViewLayer_object_bases;
  if (prev != nullptr) {
    // Neighbours are known only by raw address, so their link fields are written through the
    // layout offsets.
    std::memcpy(static_cast<std::byte*>(prev) + L::kLink_next, &next, sizeof(void*));
  } else {
    layer.set_ptr(list + L::kListBase_first, next);
  }
  if (next != nullptr) {
    std::memcpy(static_cast<std::byte*>(next) + L::kLink_prev, &prev, sizeof(void*));
  } else {
    layer.set_ptr(list + L::kListBase_last, prev);
  }
}

std::vector<ObjectRec> SceneBuilder::add_chain(const Rec& layer, const std::vector<std::string>& names,
                                               const Rec& root_parent) {
  std::vector<ObjectRec> chain;
  Rec parent = root_parent;
  for (const std::string& name : names) {
    chain.push_back(add_object(layer, name, parent));
    // Each object parents the next: names a, b, c under root R give a the parent R, b the parent a
    // and c the parent b.
    parent = chain.back().ob;
  }
  return chain;
}

Rec SceneBuilder::context(const Rec& scene, const std::string& layer_name, bool with_view3d) {
  window = host_.make_window(layer_name);
  // Reset so that a call without a 3D view does not keep the screen and region of an earlier one.
  screen = Rec{};
  view3d_region = Rec{};
  if (with_view3d) {
    screen = host_.make_screen("Layout");
    Rec area = host_.add_area(screen, L::kSPACE_VIEW3D);
    // The header is added ahead of the window region, so code has to pick the region by type and
    // not take the first.
    host_.add_region(area, {.regiontype = L::kRGN_TYPE_HEADER});
    view3d_region = host_.add_region(area, {.regiontype = L::kRGN_TYPE_WINDOW, .regiondata = host_.make_rv3d()});
  }
  return host_.make_context({.window = window, .screen = screen, .main = main_, .scene = scene});
}

// The window, screen and region members keep what the last call of context left in them.
Rec SceneBuilder::context_without_window(const Rec& scene) {
  return host_.make_context({.main = main_, .scene = scene});
}

}  // namespace th
