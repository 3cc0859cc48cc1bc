// The nearest axis of a plane normal (ties, signs, a zero normal), a
// polygon shrunk toward its centroid, and the projections of curve nodes
// and of addressed points onto a plane.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/math/plane_helpers.h"
#include "tests/support/capture.h"

namespace {

using test_support::ConsoleCapture;
using test_support::MessageBoxLog;

constexpr float tight = 1e-6f;

卍Vector p3(float x, float y, float z) { return {x, y, z, 0.0f}; }

bool same_bits(const 卍Vector& a, const 卍Vector& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/* ---- Nearest axis ---- */

struct AxisCase {
  const char* name;
  卍Vector normal;
  卍Vector axis;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// AxisCase. A failure then prints the case name instead of raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class NearestAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(NearestAxis, TakesThePositiveAxis) {
  const AxisCase& c = GetParam();
  卍Vector normal = c.normal;
  // The input w is set to a value that no axis has; the check for 5 below shows that only x, y and
  // z are replaced.
  normal.w = 5.0f;
  // No expected axis has a component of -1, so a component left unwritten fails the checks below.
  // The w of the copy is not checked.
  卍Vector copy{-1, -1, -1, 3};
  MessageBoxLog log;
  自动XYZ轴(normal, &copy);
  EXPECT_TRUE(log.boxes().empty());
  EXPECT_EQ(normal.x, c.axis.x);
  EXPECT_EQ(normal.y, c.axis.y);
  EXPECT_EQ(normal.z, c.axis.z);
  EXPECT_EQ(normal.w, 5.0f);
  EXPECT_EQ(copy.x, c.axis.x);
  EXPECT_EQ(copy.y, c.axis.y);
  EXPECT_EQ(copy.z, c.axis.z);

  // The second argument is optional: with a null pointer the normal itself must still be replaced.
  卍Vector alone = c.normal;
  自动XYZ轴(alone, nullptr);
  EXPECT_EQ(alone.x, c.axis.x);
  EXPECT_EQ(alone.y, c.axis.y);
  EXPECT_EQ(alone.z, c.axis.z);
}

// The choice goes by absolute size, and the result is the positive axis: -0.9 on y beats 0.3 on z
// and gives +y. On a tie x wins over y, and y over z. ShortButUsable has a squared length of
// 1.6e-7 and is accepted, while the 1e-8 of the next test is refused, so the limit lies between
// the two.
INSTANTIATE_TEST_SUITE_P(
    Normals, NearestAxis,
    testing::Values(AxisCase{"MostlyMinusY", p3(0.2f, -0.9f, 0.3f), p3(0, 1, 0)},
                    AxisCase{"AlongZ", p3(0, 0, 1), p3(0, 0, 1)},
                    AxisCase{"AlongMinusZ", p3(0, 0, -1), p3(0, 0, 1)},
                    AxisCase{"TieOfXAndY", p3(0.6f, 0.6f, 0.2f), p3(1, 0, 0)},
                    AxisCase{"TieOfYAndZ", p3(0, 0.7f, 0.7f), p3(0, 1, 0)},
                    AxisCase{"TieOfAllThree", p3(-0.5f, 0.5f, -0.5f), p3(1, 0, 0)},
                    AxisCase{"ShortButUsable", p3(0, 0, 4e-4f), p3(0, 0, 1)}),
    [](const testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST(NearestAxisInput, ZeroNormalIsReportedAndKept) {
  卍Vector normal = p3(0, 0, 1e-4f);  // squared length 1e-8
  卍Vector copy{-1, -2, -3, 0};
  MessageBoxLog log;
  自动XYZ轴(normal, &copy);
  const auto boxes = log.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // condition text and the number in the message are part of what is expected.
  EXPECT_EQ(boxes[0].text.rfind("★!!!出错:__\n  名 : ◆ · 条件 : Φ__.卩〇()  \n   在第: 811  行  \n", 0), 0u)
      << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(" 文件 : KestoLib/math/VRM_math_v"), std::string::npos);
  EXPECT_TRUE(same_bits(normal, p3(0, 0, 1e-4f)));
  // Neither output may be written once the normal is refused, so the copy keeps its starting
  // values too.
  EXPECT_TRUE(same_bits(copy, 卍Vector{-1, -2, -3, 0}));
}

/* ---- Shrinking a polygon ---- */

TEST(ShrinkFace, MovesEveryCornerTowardTheCentroid) {
  std::vector<卍Vector> square = {p3(0, 0, 0), p3(2, 0, 0), p3(2, 2, 0), p3(0, 2, 0)};
  // One corner gets its own w, to show below that w is carried over and not scaled with the
  // position.
  square[1].w = 9.0f;
  MessageBoxLog log;
  const std::vector<卍Vector> shrunk = V丅Δ缩小面(square, 0.999f);
  EXPECT_TRUE(log.boxes().empty());
  // The centroid is (1, 1, 0), and each corner keeps 0.999 of its offset from it: 1 + 0.999 * (0 -
  // 1) = 0.001 and 1 + 0.999 * (2 - 1) = 1.999.
  const float want[4][2] = {{0.001f, 0.001f}, {1.999f, 0.001f}, {1.999f, 1.999f}, {0.001f, 1.999f}};
  ASSERT_EQ(shrunk.size(), 4u);
  for (std::size_t k = 0; k < 4; k++) {
    SCOPED_TRACE("corner " + std::to_string(k));
    EXPECT_NEAR(shrunk[k].x, want[k][0], tight);
    EXPECT_NEAR(shrunk[k].y, want[k][1], tight);
    EXPECT_EQ(shrunk[k].z, 0.0f);
  }
  EXPECT_EQ(shrunk[1].w, 9.0f);
  EXPECT_EQ(square[0].x, 0.0f);  // the input is not changed
}

TEST(ShrinkFace, PointOnTheCentroidStaysAndFactorScalesDistances) {
  // The x values sum to 0, so the centroid is (0, 4, 2) and the last point lies on it. Its offset
  // has no direction; a NaN from normalising it would fail the checks below.
  const std::vector<卍Vector> line = {p3(-1, 4, 2), p3(1, 4, 2), p3(3, 4, 2), p3(-3, 4, 2), p3(0, 4, 2)};
  const std::vector<卍Vector> half = V丅Δ缩小面(line, 0.5f);
  ASSERT_EQ(half.size(), 5u);
  const float want_x[5] = {-0.5f, 0.5f, 1.5f, -1.5f, 0.0f};
  for (std::size_t k = 0; k < 5; k++) {
    SCOPED_TRACE("point " + std::to_string(k));
    EXPECT_NEAR(half[k].x, want_x[k], tight);
    EXPECT_NEAR(half[k].y, 4.0f, tight);
    EXPECT_NEAR(half[k].z, 2.0f, tight);
  }
}

TEST(ShrinkFace, FewerThanTwoPointsAreReportedAndReturned) {
  const std::vector<卍Vector> one = {p3(1, 2, 3)};
  MessageBoxLog log;
  const std::vector<卍Vector> result = V丅Δ缩小面(one, 0.999f);
  // This copy is taken before the empty list is passed at the end, so the count of one belongs to
  // the single-point call alone.
  const auto boxes = log.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("★!!!出错:__\n  名 : ◆ · 条件 : V丅.size()<2  \n   在第: 930  行  \n", 0), 0u)
      << boxes[0].text;
  ASSERT_EQ(result.size(), 1u);
  EXPECT_TRUE(same_bits(result[0], one[0]));
  EXPECT_TRUE(V丅Δ缩小面({}, 0.999f).empty());
}

/* ---- Projections ---- */

constexpr float unit_normal[3] = {0.6f, 0.8f, 0.0f};
// The dot product of this point with the normal is 0, so the plane also passes through the origin.
const 卍Vector plane_origin = p3(0, 0, 1);  // the plane 0.6 x + 0.8 y = 0

// Valid only for the normal and plane above: the normal has length 1 and the plane has offset 0,
// so the dot product is the distance itself. For example, (1, 2, 7) is 2.2 away and lands on
// (-0.32, 0.24, 7).
void expect_on_plane(const 卍Vector& p, const 卍Vector& before) {
  EXPECT_NEAR(unit_normal[0] * p.x + unit_normal[1] * p.y + unit_normal[2] * p.z, 0.0f, 1e-5f);
  // Moved along the normal only.
  const float dx = p.x - before.x;
  const float dy = p.y - before.y;
  // The cross product of the shift and the normal in the xy plane is zero only when the two are
  // parallel.
  EXPECT_NEAR(dx * unit_normal[1] - dy * unit_normal[0], 0.0f, 1e-5f);
  // The normal has no z part, so z must come through exactly, without a tolerance.
  EXPECT_EQ(p.z, before.z);
}

TEST(ProjectToPlane, CurveNodesLandOnThePlaneAndOnesOnItStayBitForBit) {
  卍贝兹2次 curve;
  const 卍Vector off = p3(1, 2, 7);
  const 卍Vector on = p3(0.8f, -0.6f, -2);  // the two products cancel exactly in float
  bezier2_append(curve, off);
  bezier2_append(curve, on);
  bezier2_append(curve, p3(10, -1, 0.5f));
  // The w is set before the reference copy is taken, so the bitwise check below also covers w.
  bezier2_at(curve, 1)->position.w = 0.25f;
  const 卍Vector on_before = bezier2_at(curve, 1)->position;
  // Only node positions are projected; this handle lies off the plane and must keep its bits.
  bezier2_at(curve, 0)->in_handle_point = p3(9, 9, 9);

  ConsoleCapture console;
  const 卍Vector n = p3(unit_normal[0], unit_normal[1], unit_normal[2]);
  project_curve_nodes_to_plane(n, plane_origin, curve);
  EXPECT_EQ(console.out(), "");

  expect_on_plane(bezier2_at(curve, 0)->position, off);
  EXPECT_TRUE(same_bits(bezier2_at(curve, 1)->position, on_before));
  expect_on_plane(bezier2_at(curve, 2)->position, p3(10, -1, 0.5f));
  EXPECT_TRUE(same_bits(bezier2_at(curve, 0)->in_handle_point, p3(9, 9, 9)));
}

TEST(ProjectToPlane, EmptyCurveIsQuiet) {
  卍贝兹2次 curve;
  ConsoleCapture console;
  project_curve_nodes_to_plane(p3(0, 0, 1), p3(0, 0, 0), curve);
  EXPECT_EQ(console.out(), "");
}

// Like the path points of the host data: the position is three floats of a
// separate array.
struct AddressedPoint {
  // Borrowed, not owned: the array must outlive the point, and copies of a point share the same
  // floats.
  float* coords;
};

}  // namespace

// A specialisation cannot be declared inside the unnamed namespace, which is therefore closed
// above and reopened below. It must also come before the first use that would instantiate the
// template for this type.
template <>
struct point_access<AddressedPoint> {
  static 卍Vector position(const AddressedPoint& p) { return {p.coords[0], p.coords[1], p.coords[2], 0.0f}; }
  // The w of the vector is dropped, because the fourth float of a row is not part of the position.
  static void set_position(AddressedPoint& p, const 卍Vector& v) {
    p.coords[0] = v.x;
    p.coords[1] = v.y;
    p.coords[2] = v.z;
  }
};

namespace {

TEST(ProjectToPlane, AddressedPointsAreMovedInTheirArray) {
  // The fourth float of each row is a guard that must stay -1. The middle row is already on the
  // plane, so its bytes are compared whole.
  float coords[3][4] = {{1, 2, 7, -1}, {0.8f, -0.6f, -2, -1}, {10, -1, 0.5f, -1}};
  std::vector<AddressedPoint> points = {{coords[0]}, {coords[1]}, {coords[2]}};
  float untouched[4];
  std::memcpy(untouched, coords[1], sizeof untouched);

  project_points_to_plane(unit_normal, plane_origin, points);
  expect_on_plane(p3(coords[0][0], coords[0][1], coords[0][2]), p3(1, 2, 7));
  EXPECT_EQ(std::memcmp(coords[1], untouched, sizeof untouched), 0);
  expect_on_plane(p3(coords[2][0], coords[2][1], coords[2][2]), p3(10, -1, 0.5f));
  for (const auto& row : coords) EXPECT_EQ(row[3], -1.0f);  // beyond the position

  // The path form is also run on plain vectors, which hold their position themselves.
  std::vector<卍Vector> vectors = {p3(1, 2, 7)};
  project_path_points_to_plane(unit_normal, plane_origin, vectors);
  expect_on_plane(vectors[0], p3(1, 2, 7));
}

}  // namespace
