// Builders of whole files for the object tests: a Main with scenes and view
// layers, objects with Bases (parented in chains or trees, linked into
// several scenes or layers), and contexts with or without a window. Built
// on th::Host and its layout table; never the module's record headers.
#pragma once

#include <string>
#include <vector>

#include "tests/host/host.h"

namespace th {

struct SceneRec {
  Rec scene;
  Rec layer;  // the scene's first view layer
};

struct ObjectRec {
  Rec ob;
  Rec base;  // its Base in the layer it was added to
};

// Sets child's Object.parent (an empty parent clears it).
void set_parent(const Rec& child, const Rec& parent);

class SceneBuilder {
 public:
  explicit SceneBuilder(Host& host);

  Host& host() const { return host_; }
  const Rec& main() const { return main_; }

  // A scene appended to main's scenes, with one view layer of that name.
  SceneRec add_scene(const std::string& name, const std::string& layer_name = "View Layer",
                     short layer_flag = 0);
  // A further view layer of scene.
  Rec add_layer(const Rec& scene, const std::string& name, short flag = 0);
  // A mesh object with a Base of that flag in layer, its parent set.
  ObjectRec add_object(const Rec& layer, const std::string& name, const Rec& parent = {},
                       short base_flag = 0);
  // Another Base of ob, in another layer (of this or another scene).
  Rec link(const Rec& layer, const Rec& ob, short base_flag = 0);
  // Takes base out of layer's object_bases (the user removed the object
  // from the layer); base itself is left as it is.
  void unlink(const Rec& layer, const Rec& base);
  // Objects names[0], names[1], ... in layer, each the parent of the next.
  std::vector<ObjectRec> add_chain(const Rec& layer, const std::vector<std::string>& names,
                                   const Rec& root_parent = {});

  // A window showing layer_name and a context of it, main and scene; a
  // screen with one 3D view (header and window region) when with_view3d.
  Rec context(const Rec& scene, const std::string& layer_name, bool with_view3d = false);
  // A context of main and scene with no window and no screen.
  Rec context_without_window(const Rec& scene);

  // The records of the last context() call.
  Rec window;
  Rec screen;
  Rec view3d_region;

 private:
  Host& host_;
  Rec main_;
};

}  // namespace th
