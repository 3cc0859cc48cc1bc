// A small fixture for the view tests: the context cache as at load, a test
// host, and the views the tests project through.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/view/node_view.h"
#include "tests/host/host.h"
#include "tests/host/view_builder.h"

namespace view_test {

namespace L = th::layout;

// Host addresses compared as void*.
inline const void* vp(const void* p) { return p; }

// An orthographic view into a 200 x 100 region: x' = x/4 + y/4 + 1/2,
// y' = y/2 - 1/4, exact in float; the y term in x' catches a transposed
// matrix.
inline std::vector<float> ortho_view() {
  std::vector<float> m = th::ortho_persmat(0.25f, 0.5f, 0.125f, 0.5f, -0.25f, 0.0f);
  m[4] = 0.25f;  // M[1][0]: y adds to x'
  return m;
}

// Region pixels of (x, y) through ortho_view into 200 x 100.
inline float ortho_px(float x, float y) { return (0.25f * x + 0.25f * y + 0.5f) * 100.0f + 100.0f; }
inline float ortho_py(float y) { return (0.5f * y - 0.25f) * 50.0f + 50.0f; }

// A perspective view from the origin down -z: near 1, far 3, x' = x,
// y' = 2 y, w = -z.
inline std::vector<float> perspective_view() {
  return {1.0f, 0.0f, 0.0f, 0.0f,  //
          0.0f, 2.0f, 0.0f, 0.0f,  //
          0.0f, 0.0f, -2.0f, -1.0f,  //
          0.0f, 0.0f, -3.0f, 0.0f};
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    context_cache = ContextCache{};
    node_editor_map.clear();
  }

  // Caches f's 3D view as a tool start would.
  static void cache_view(const th::View3DFile& f) {
    context_cache.window = f.window.as<wmWindow>();
    context_cache.view3d_region = f.region.as<ARegion>();
    context_cache.rv3d = f.rv3d.as<RegionView3D>();
  }

  th::Host host_;
  th::ViewBuilder views_{host_};
};

}  // namespace view_test
