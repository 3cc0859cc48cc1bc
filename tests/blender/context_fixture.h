// A small host file for the context tests: a Main with one scene of three
// view layers, a window showing one of them, and a screen with one 3D view
// (window region with its RegionView3D), all built by the test host.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "tests/host/host.h"

namespace context_test {

namespace L = th::layout;

// The cache's fields are host addresses; tests compare them as void*.
inline const void* vp(const void* p) { return p; }

struct HostFile {
  th::Rec main, scene, layer[3], window, screen, area, region, rv3d, ctx;
  bContext* c() const { return ctx.as<bContext>(); }
};

// A file whose window shows view layer layer_name; layers "View Layer",
// "Layer B", "Layer C".
inline HostFile make_host_file(th::Host& host, const std::string& layer_name = "Layer B") {
  HostFile f;
  f.main = host.make_main();
  f.scene = host.add_scene(f.main, "Scene");
  f.layer[0] = host.add_view_layer(f.scene, "View Layer");
  f.layer[1] = host.add_view_layer(f.scene, "Layer B");
  f.layer[2] = host.add_view_layer(f.scene, "Layer C");
  f.window = host.make_window(layer_name);
  f.screen = host.make_screen("Layout");
  f.area = host.add_area(f.screen, L::kSPACE_VIEW3D);
  f.rv3d = host.make_rv3d();
  host.add_region(f.area, {.regiontype = L::kRGN_TYPE_HEADER});
  f.region = host.add_region(f.area, {.regiontype = L::kRGN_TYPE_WINDOW, .regiondata = f.rv3d});
  f.ctx = host.make_context(
      {.window = f.window, .screen = f.screen, .main = f.main, .scene = f.scene});
  return f;
}

// Every test starts from the cache as it is at load.
class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override { context_cache = ContextCache{}; }
  void TearDown() override { context_cache = ContextCache{}; }
  th::Host host_;
};

}  // namespace context_test
