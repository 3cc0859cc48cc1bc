// Origin to selection on curve objects, through the export: the mean of the
// selected points of the non-Bezier splines, the invariant of the rewrite
// with and without a shape key in Blender 2.80's curve key layout (12
// floats per BezTriple, 6 per BPoint, only x, y, z of a point written), and
// keys of another layout left alone.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "BlenderLib/object/exports.h"
#include "tests/host/curve_builder.h"
#include "tests/host/record_watch.h"
#include "tests/object/origin_checks.h"
#include "tests/support/capture.h"

namespace origin_test {
namespace {

// A poly spline, a Bezier spline and a NURBS surface patch of 3 x 2 points,
// in that order, so that the Bezier spline's room in a key lies before the
// patch's points.
std::vector<th::SplineDesc> mixed_splines() {
  th::SplineDesc poly{th::kCU_POLY, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.5f}, {0, 3, 1}}, {0, 1, 1, 0}};
  th::SplineDesc bezier{th::kCU_BEZIER, {{5, 0, 0}, {6, 1, 0}, {7, 0, 1}}, {1, 1, 1}};
  th::SplineDesc patch{th::kCU_NURBS, {{0, 5, 0}, {1, 5, 0.2f}, {2, 5, 0}, {0, 6, 0}, {1, 6, 0.4f}, {2, 6, 0}},
                       {1, 0, 0, 0, 0, 1}};
  patch.pntsv = 2;
  return {poly, bezier, patch};
}

// The non-Bezier points as (spline, index).
const std::array<std::array<int, 2>, 10> kPoints{
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}};

struct CurveScene {
  th::CurveRecs cu;
  th::Rec ob;
  int active = -1;  // key block, -1: BPoint.vec

  std::vector<Co> positions() const {
    std::vector<Co> out;
    for (const auto& p : kPoints) out.push_back(active >= 0 ? cu.key_co(active, p[0], p[1]) : cu.co(p[0], p[1]));
    return out;
  }
};

CurveScene make_scene(th::Host& host, bool with_key, const Mat& obmat) {
  CurveScene s;
  s.cu = th::make_curve(host, "Mixed", mixed_splines());
  if (with_key) {
    th::add_curve_shape_key(host, s.cu);
    th::add_curve_shape_key(host, s.cu, {0.2f, 0.1f, -0.3f});
    s.active = 1;
  }
  s.ob = th::make_curve_object(host, "Mixed", s.cu.curve);
  s.ob.set<short>(L::kObject_shapenr, static_cast<short>(s.active + 1));
  th::set_obmat(s.ob, obmat);
  return s;
}

void call_origin(const th::Rec& ob, int align, int apply) {
  float centre[3] = {7, 7, 7};
  Δ轴到所选(ob.as<Object>(), centre, align, apply);
  EXPECT_EQ(centre[0], 7.0f);
}

// Everything but obmat, loc, size, rot and x, y, z of the rewritten points:
// BPoint.vec without a key, each point's first three floats in the active
// key block with one.
th::RecordWatch watch_curve(const CurveScene& s) {
  th::RecordWatch w;
  w.add(s.ob, "Object",
        {{L::kObject_obmat, 64}, {L::kObject_loc, 12}, {L::kObject_size, 12}, {L::kObject_rot, 12}});
  w.add(s.cu.curve, "Curve");
  for (std::size_t k = 0; k < s.cu.nurbs.size(); ++k) {
    w.add(s.cu.nurbs[k], "Nurb");
    w.add(s.cu.bezts[k], "BezTriple");
    w.add(s.cu.points[k], "BPoint",
          s.active < 0 ? std::vector<th::Field>{{L::kBPoint_vec, 12}} : std::vector<th::Field>{}, L::kBPointSize);
  }
  w.add(s.cu.key, "Key");
  for (std::size_t b = 0; b < s.cu.key_blocks.size(); ++b) {
    w.add(s.cu.key_blocks[b], "KeyBlock");
    if (int(b) == s.active) {
      // Per point element: x, y, z of BPoints; BezTriple elements not at all.
      const th::Rec& data = s.cu.key_data[b];
      for (const auto& p : kPoints) {
        const std::size_t at = s.cu.key_float_index(p[0], p[1]) * sizeof(float);
        w.add(th::Rec{data.p + at, 6 * sizeof(float)}, "key point element", {{0, 12}});
      }
      const std::size_t bezier_start = s.cu.key_float_index(1, 0) * sizeof(float);
      w.add(th::Rec{data.p + bezier_start, 3 * 12 * sizeof(float)}, "key BezTriple elements");
    } else {
      w.add(s.cu.key_data[b], "key data");
    }
  }
  return w;
}

class OriginCurve : public ::testing::Test {
 protected:
  void SetUp() override { host_.set_fill(std::byte{0x5A}); }
  th::Host host_;
};

// [SECTION] The mean and the invariant

TEST_F(OriginCurve, MeanOfTheSelectedPoints) {
  CurveScene s = make_scene(host_, false, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1});
  call_origin(s.ob, 0, 0);
  // Selected: (2, 0, 0), (2, 2, 0.5) of the poly spline, (0, 5, 0) and
  // (2, 6, 0) of the patch: mean (1.5, 3.25, 0.125), in the world
  // (8, 6.5, 0.25).
  EXPECT_EQ(obmat_of(s.ob), translation_mat(8, 6.5f, 0.25f));
  EXPECT_EQ(floats3(s.ob, L::kObject_loc), (Co{8, 6.5f, 0.25f}));
  const std::vector<Co> p = s.positions();
  EXPECT_EQ(p[0], (Co{-3, -6.5f, -0.25f}));
  EXPECT_EQ(p[2], (Co{1, -2.5f, 0.75f}));
  EXPECT_EQ(p[9], (Co{1, 5.5f, -0.25f}));
}

using CurveParam = std::tuple<MatrixCase, bool>;  // matrix, key

class OriginCurveInvariant : public OriginCurve, public ::testing::WithParamInterface<CurveParam> {};

TEST_P(OriginCurveInvariant, PointsKeepTheirWorldPlace) {
  const auto& [matrix, with_key] = GetParam();
  CurveScene s = make_scene(host_, with_key, matrix.m);
  std::vector<Co> world;
  for (const Co& p : s.positions()) world.push_back(transform(matrix.m, p));
  const th::RecordWatch watch = watch_curve(s);

  call_origin(s.ob, 0, 0);

  expect_world_kept(world, obmat_of(s.ob), s.positions());
  expect_rotation_kept_by_host(s.ob);
  EXPECT_EQ(watch.first_change(), "");
  EXPECT_TRUE(s.cu.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Origin, OriginCurveInvariant,
                         ::testing::Combine(::testing::ValuesIn(kMatrices), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Key" : "");
                         });

// Aligning and baking are for meshes: a curve comes out the same.
TEST_F(OriginCurve, AlignAndBakeMakeNoDifference) {
  for (bool with_key : {false, true}) {
    SCOPED_TRACE(with_key);
    CurveScene reference = make_scene(host_, with_key, uneven_mat());
    call_origin(reference.ob, 0, 0);
    for (int flags = 1; flags < 4; ++flags) {
      CurveScene s = make_scene(host_, with_key, uneven_mat());
      call_origin(s.ob, flags & 1, flags >> 1);
      EXPECT_EQ(obmat_of(s.ob), obmat_of(reference.ob));
      EXPECT_EQ(s.positions(), reference.positions());
    }
  }
}

// [SECTION] Keys of another layout, and no data

struct KeyDamage {
  const char* name;
  std::size_t offset;  // in the Key or in the active KeyBlock
  bool in_key;
  int value;
};
void PrintTo(const KeyDamage& c, std::ostream* os) { *os << c.name; }

const KeyDamage kKeyDamages[] = {
    // 10 points: 2 elements per BPoint, 4 per BezTriple: 8 + 12 + 12 = 32.
    {"OneElementShort", L::kKeyBlock_totelem, false, 31},
    {"OneElementTooMany", L::kKeyBlock_totelem, false, 33},
    // The layout of the Part's reading: four floats per point.
    {"FourFloatsPerPoint", L::kKeyBlock_totelem, false, 10},
    {"ElementOfFourFloats", L::kKey_elemsize, true, 16},
};

class OriginCurveKeyRefused : public OriginCurve, public ::testing::WithParamInterface<KeyDamage> {};

TEST_P(OriginCurveKeyRefused, NothingChanges) {
  const KeyDamage& d = GetParam();
  CurveScene s = make_scene(host_, true, uneven_mat());
  ASSERT_EQ(s.cu.key_blocks[1].get<int>(L::kKeyBlock_totelem), 32);
  (d.in_key ? s.cu.key : s.cu.key_blocks[1]).set<int>(d.offset, d.value);
  th::RecordWatch watch;
  watch.add(s.ob, "Object");
  for (const th::Rec& p : s.cu.points) watch.add(p, "BPoint");
  for (const th::Rec& data : s.cu.key_data) watch.add(data, "key data");
  test_support::ConsoleCapture console;
  call_origin(s.ob, 0, 0);
  EXPECT_NE(console.out().find("the key is not used"), std::string::npos) << console.out();
  EXPECT_EQ(watch.first_change(), "");
}

INSTANTIATE_TEST_SUITE_P(Origin, OriginCurveKeyRefused, ::testing::ValuesIn(kKeyDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A key without the block that shapenr names: BPoint.vec holds the positions.
TEST_F(OriginCurve, WithoutTheActiveBlockBPointsHoldThePositions) {
  CurveScene s = make_scene(host_, true, translation_mat(1, 2, 3));
  s.ob.set<short>(L::kObject_shapenr, 0);
  s.active = -1;
  th::RecordWatch watch;
  for (const th::Rec& data : s.cu.key_data) watch.add(data, "key data");
  std::vector<Co> world;
  for (const Co& p : s.positions()) world.push_back(transform(translation_mat(1, 2, 3), p));
  call_origin(s.ob, 0, 0);
  expect_world_kept(world, obmat_of(s.ob), s.positions());
  EXPECT_EQ(watch.first_change(), "");
}

}  // namespace
}  // namespace origin_test
