// Fixture of the overlay tests: every overlay global back in its load state,
// an exact orthographic 3D view in the context cache, and caller arrays
// with guard cells after the size a sizing export reported.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/view/exports.h"
#include "BlenderLib/view/node_view.h"
#include "KestoLib/画画/exports.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tests/host/host.h"
#include "tests/host/view_builder.h"
#include "KestoLib/win/safe_text.h"
#include "tests/support/capture.h"

namespace overlay_test {

namespace L = th::layout;

// Every overlay global as at load (the arc records keep their names).
inline void reset_overlays() {
  画点G = PointDrawSet{};
  画线G = LineDrawSet{};
  画厶G = ShapeDrawSet{};
  画囗G = ShapeDrawSet{};
  画厶囗G = ShapeDrawSet{};
  for (int k = 0; k < 4; ++k) {
    卍画圆& arc = overlay_arc(k);
    arc.handle_set = PointDrawSet{};
    arc.画线 = LineDrawSet{};
    卍贝兹2次& curve = overlay_curve(k);
    curve.handle_set = PointDrawSet{};
    curve.line_set = LineDrawSet{};
  }
  VV丅画G = OverlayRowList{};
  marker_screen_points.clear();
  V段序V3一一画dbG = OverlayRowList{};
  polylines_db = OverlayRowList{};
  V段序V2一一卅彡画G = OverlayRowList{};
  number_labels = OverlayRowList{};
  hint_texts = HintTextList{};
  print_count = 5;
  triangle_half_width = 3;
  triangle_height = 2;
  overlay_reported_sizes = OverlayReportedSizes{};
  context_cache = ContextCache{};
  node_editor_map.clear();
}

// The byte every untouched cell of a caller array holds.
constexpr unsigned char kGuard = 0xA5;
constexpr std::size_t kGuardCells = 8;

// A caller array of n entries of T, followed by guard cells; every byte
// starts as kGuard.
template <class T>
class Guarded {
 public:
  explicit Guarded(std::size_t n) : n_(n), cells_(n + kGuardCells) {
    std::memset(static_cast<void*>(cells_.data()), kGuard, cells_.size() * sizeof(T));
  }
  T* data() { return cells_.data(); }
  T& operator[](std::size_t i) { return cells_[i]; }
  // True when entries first to the end (guard cells included) hold kGuard.
  bool untouched_from(std::size_t first) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(cells_.data() + first);
    for (std::size_t i = 0; i < (cells_.size() - first) * sizeof(T); ++i) {
      if (bytes[i] != kGuard) return false;
    }
    return true;
  }
  bool guards_intact() const { return untouched_from(n_); }
  bool float_untouched(const float& f) const {
    unsigned char b[sizeof(float)];
    std::memcpy(b, &f, sizeof b);
    return b[0] == kGuard && b[1] == kGuard && b[2] == kGuard && b[3] == kGuard;
  }

 private:
  std::size_t n_;
  std::vector<T> cells_;
};

// The view: x' = x/4 + 1/2, y' = y/2 - 1/4 into a 200 x 100 region, exact in
// float for the coordinates the tests use; row 1 also adds y/4 to x' so
// that a transposed matrix shows.
inline float px_of(float x, float y) { return (0.25f * x + 0.25f * y + 0.5f) * 100.0f + 100.0f; }
inline float py_of(float y) { return (0.5f * y - 0.25f) * 50.0f + 50.0f; }

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_overlays();
    std::vector<float> persmat = th::ortho_persmat(0.25f, 0.5f, 0.125f, 0.5f, -0.25f, 0.0f);
    persmat[4] = 0.25f;
    file_ = views_.view3d_file({.view = th::view3d_desc(persmat, 0)});
    use_view();
  }
  void TearDown() override { reset_overlays(); }

  void use_view() {
    context_cache.view3d_region = file_.region.as<ARegion>();
    context_cache.rv3d = file_.rv3d.as<RegionView3D>();
  }
  // A perspective view (w = -z) instead: points at z >= 0 are behind the eye.
  void use_perspective() {
    th::Rec rv3d = host_.make_rv3d(th::view3d_desc({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}, 1));
    context_cache.rv3d = rv3d.as<RegionView3D>();
  }

  // The shared sets sized as the script side does first.
  void size_shared() {
    int a[7];
    Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  }
  void size_curves() {
    int a[7];
    定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  }
  void size_debug() {
    int a[3];
    test_support::ConsoleCapture quiet;
    Δ定义画数db(&a[0], &a[1], &a[2]);
  }

  th::Host host_;
  th::ViewBuilder views_{host_};
  th::View3DFile file_;
};

inline 卍Vector pt(float x, float y, float z = 0.0f) { return 卍Vector{x, y, z, 0.0f}; }
inline 卍Vector rgba(float r, float g, float b, float a = 1.0f) { return 卍Vector{r, g, b, a}; }

}  // namespace overlay_test
