// The circle through three points and the arc sampler: samples on the
// circle through start, middle and end, the middle point on the sampled
// arc wherever it lies (minor arc, major arc, nearly closed arcs), straight
// samples for points in line or equal, the segment count, and the line set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/math/arc.h"
#include "KestoLib/画画/palette.h"
#include "tests/support/capture.h"

namespace {

using test_support::ConsoleCapture;

constexpr double pi = 3.141592653589793;
// How far the table-driven samples may lie from the true circle, as a
// fraction of the radius (the tables are accurate to about 1e-3).
constexpr double table_tolerance = 2e-3;
constexpr float tight = 1e-6f;

const char* const kInLinePrefix = "★三点不构成圆 在其它方向成一直线( is a straight line)  减= ";

/* ---- Geometry of the test, in double ---- */

struct D3 {
  double x, y, z;
};
D3 d3(const 卍Vector& v) { return {v.x, v.y, v.z}; }
D3 operator-(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(const D3& a, const D3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(double s, const D3& a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm(const D3& a) { return std::sqrt(dot(a, a)); }
D3 unit(const D3& a) { return (1.0 / norm(a)) * a; }

struct Circle {
  D3 centre;
  double radius;
  D3 normal;  // turning about it by a positive angle goes from start toward the middle point
};

Circle circle_through(const 卍Vector& s, const 卍Vector& m, const 卍Vector& e) {
  const D3 p1 = d3(s);
  const D3 a = d3(m) - p1;
  const D3 b = d3(e) - p1;
  const D3 n = cross(a, b);
  const D3 offset = (1.0 / (2.0 * dot(n, n))) * cross(dot(a, a) * b - dot(b, b) * a, n);
  return {p1 + offset, norm(offset), unit(n)};
}

// Angle of p around the circle from s, in [0, 2 pi).
double angle_from_start(const Circle& c, const 卍Vector& s, const D3& p) {
  const D3 r = d3(s) - c.centre;
  const D3 q = p - c.centre;
  double t = std::atan2(dot(cross(r, q), c.normal), dot(r, q));
  if (t < 0) t += 2 * pi;
  return t;
}

double distance_to_segment(const D3& p, const D3& a, const D3& b) {
  const D3 ab = b - a;
  double t = dot(p - a, ab) / dot(ab, ab);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return norm(p - (a + t * ab));
}

double distance_to_polyline(const D3& p, const std::vector<卍Vector>& samples) {
  double best = norm(p - d3(samples[0]));
  for (std::size_t k = 0; k + 1 < samples.size(); k++) {
    best = std::min(best, distance_to_segment(p, d3(samples[k]), d3(samples[k + 1])));
  }
  return best;
}

// Greatest distance, as a fraction of the radius, between an arc of the
// given angle and its chord.
double sagitta(double angle) { return 1.0 - std::cos(angle / 2); }

// A point of the circle about centre spanned by the unit vectors u and v.
卍Vector on_circle(const D3& centre, const D3& u, const D3& v, double radius, double degrees) {
  const double t = degrees * pi / 180.0;
  const D3 p = centre + radius * (std::cos(t) * u + std::sin(t) * v);
  return vec_from_double3(p.x, p.y, p.z);
}

constexpr D3 origin{0, 0, 0};
constexpr D3 ex{1, 0, 0};
constexpr D3 ey{0, 1, 0};
卍Vector unit_circle(double degrees) { return on_circle(origin, ex, ey, 1.0, degrees); }

// A tilted plane away from the origin: normal (1, 2, 2) / 3.
const D3 tilted_u = unit({2, -1, 0});
const D3 tilted_v = cross(D3{1.0 / 3, 2.0 / 3, 2.0 / 3}, unit({2, -1, 0}));
constexpr D3 tilted_centre{10, -5, 3};

// Values found by search: the chord computed in float comes out just longer
// than twice the computed radius, so the cosine of the opening angle is
// just below -1 before it is clamped.
const 卍Vector near_diameter_start{0.992546141f, 0.121869355f, 0.0f, 0.0f};
const 卍Vector near_diameter_middle{-0.121869355f, 0.992546141f, 0.0f, 0.0f};
const 卍Vector near_diameter_end{-0.992546141f, -0.121869355f, 0.0f, 0.0f};

卍画圆 make_arc(const 卍Vector& s, const 卍Vector& m, const 卍Vector& e) {
  卍画圆 arc;
  arc.start_point = s;
  arc.middle_point = m;
  arc.end_point = e;
  // What a previous call left: kept where a call does not recompute it.
  arc.centre = {7, 8, 9, 0};
  arc.angle = 0.5f;
  arc.angle_step = 0.25f;
  arc.arc_normal = {0, 1, 0, 0};
  arc.colour = colour_yellow;
  return arc;
}

bool all_finite(const std::vector<卍Vector>& samples) {
  for (const 卍Vector& p : samples) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  return true;
}

void expect_line_set_joins_samples(const 卍画圆& arc) {
  const std::vector<卍Vector>& samples = arc.V丅圆点;
  const LineDrawSet& set = arc.画线;
  const int w = static_cast<int>(samples.size());
  ASSERT_EQ(static_cast<int>(set.segments.size()), w);
  EXPECT_GE(set.segment_capacity, w);
  EXPECT_EQ(set.segments_used, w - 1);
  EXPECT_EQ(std::memcmp(&set.segment_colour, &arc.colour, sizeof arc.colour), 0);
  for (int j = 0; j + 1 < w; j++) {
    const draw_row& row = set.segments[static_cast<std::size_t>(j)];
    ASSERT_GE(row.size(), 2u);
    EXPECT_EQ(row[0].x, samples[static_cast<std::size_t>(j)].x);
    EXPECT_EQ(row[0].y, samples[static_cast<std::size_t>(j)].y);
    EXPECT_EQ(row[0].z, samples[static_cast<std::size_t>(j)].z);
    EXPECT_EQ(row[1].x, samples[static_cast<std::size_t>(j + 1)].x);
    EXPECT_EQ(row[1].y, samples[static_cast<std::size_t>(j + 1)].y);
    EXPECT_EQ(row[1].z, samples[static_cast<std::size_t>(j + 1)].z);
  }
}

/* ---- The sampler over a table of three points ---- */

struct ArcCase {
  const char* name;
  卍Vector start;
  卍Vector middle;
  卍Vector end;
  int segments;
  bool on_circle;            // else a straight line from start to end
  bool degenerate = false;   // no circle at all (in line, or two points equal)
  const char* console = "";  // the start of the console output
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcSampler : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcSampler, SamplesRunFromStartThroughMiddleToEnd) {
  const ArcCase& c = GetParam();
  卍画圆 arc = make_arc(c.start, c.middle, c.end);
  ConsoleCapture console;
  arc_sample_points(arc, &c.segments, nullptr);
  const std::string out = console.out();
  EXPECT_EQ(out.rfind(c.console, 0), 0u) << out;
  if (c.console[0] == '\0') {
    EXPECT_EQ(out, "");
  }

  const std::vector<卍Vector>& v = arc.V丅圆点;
  ASSERT_EQ(static_cast<int>(v.size()), c.segments + 1);
  ASSERT_TRUE(all_finite(v));
  EXPECT_EQ(arc.i总段数, c.segments);
  EXPECT_EQ(arc.degenerate, c.degenerate);
  EXPECT_EQ(std::memcmp(&v.front(), &c.start, sizeof c.start), 0);
  EXPECT_EQ(std::memcmp(&v.back(), &c.end, sizeof c.end), 0);
  expect_line_set_joins_samples(arc);

  if (!c.on_circle) {
    const D3 s = d3(c.start);
    const D3 step = (1.0 / c.segments) * (d3(c.end) - s);
    for (int j = 0; j <= c.segments; j++) {
      const D3 want = s + static_cast<double>(j) * step;
      SCOPED_TRACE("sample " + std::to_string(j));
      EXPECT_NEAR(v[static_cast<std::size_t>(j)].x, want.x, 1e-5);
      EXPECT_NEAR(v[static_cast<std::size_t>(j)].y, want.y, 1e-5);
      EXPECT_NEAR(v[static_cast<std::size_t>(j)].z, want.z, 1e-5);
    }
    EXPECT_EQ(arc.angle_step, 0.25f);  // only an arc sets the step
    if (c.degenerate) {
      EXPECT_EQ(arc.centre.x, 7.0f);  // no circle: the centre is kept
      EXPECT_EQ(arc.angle, 0.5f);
      EXPECT_EQ(arc.arc_normal.y, 1.0f);
    }
    return;
  }

  const Circle circle = circle_through(c.start, c.middle, c.end);
  const double r = circle.radius;
  const double end_angle = angle_from_start(circle, c.start, d3(c.end));
  EXPECT_NEAR(arc.centre.x, circle.centre.x, 1e-4 * r);
  EXPECT_NEAR(arc.centre.y, circle.centre.y, 1e-4 * r);
  EXPECT_NEAR(arc.centre.z, circle.centre.z, 1e-4 * r);
  EXPECT_NEAR(arc.radius, r, 1e-4 * r);
  EXPECT_NEAR(arc.angle, end_angle, 1e-3);
  EXPECT_NEAR(arc.angle_step, end_angle / c.segments, 1e-3 / c.segments);
  EXPECT_NEAR(arc.arc_normal.x, circle.normal.x, 1e-4);
  EXPECT_NEAR(arc.arc_normal.y, circle.normal.y, 1e-4);
  EXPECT_NEAR(arc.arc_normal.z, circle.normal.z, 1e-4);

  // Every sample on the circle, in order along the arc, about evenly spaced.
  for (int j = 0; j <= c.segments; j++) {
    SCOPED_TRACE("sample " + std::to_string(j));
    const D3 p = d3(v[static_cast<std::size_t>(j)]);
    EXPECT_NEAR(norm(p - circle.centre), r, table_tolerance * r);
    const double t = j == 0 ? 0.0 : angle_from_start(circle, c.start, p);
    EXPECT_NEAR(t, j * end_angle / c.segments, 3e-3);
  }
  // The arc does not turn back at its end.
  const D3 last = d3(v[static_cast<std::size_t>(c.segments)]);
  const D3 before = d3(v[static_cast<std::size_t>(c.segments - 1)]);
  const D3 second = d3(v[static_cast<std::size_t>(c.segments - 2)]);
  EXPECT_LE(dot(last - before, second - before), 0.0);
  // The middle point is on the sampled arc: inside its angle, and as close
  // to the polyline as the samples are to the circle, plus the sagitta of
  // one segment.
  EXPECT_LT(angle_from_start(circle, c.start, d3(c.middle)), end_angle);
  EXPECT_LT(distance_to_polyline(d3(c.middle), v), (table_tolerance + sagitta(end_angle / c.segments)) * r);
}

INSTANTIATE_TEST_SUITE_P(
    ThreePoints, ArcSampler,
    testing::Values(
        ArcCase{"QuarterCircle", unit_circle(0), unit_circle(45), unit_circle(90), 4, true},
        ArcCase{"ThreeQuarterCircle", unit_circle(0), unit_circle(180), unit_circle(90), 6, true},
        ArcCase{"MinorArcMiddleOffCentre", unit_circle(0), unit_circle(20), unit_circle(120), 32, true},
        // The middle point on the longer arc, seeing the chord at well under
        // 90 degrees while |SM|^2 + |EM|^2 stays below 4 R^2.
        ArcCase{"MajorArcMiddleBesideEnd", unit_circle(-30), unit_circle(60), unit_circle(30), 32, true},
        ArcCase{"MajorArcMiddleBesideStart", unit_circle(0), unit_circle(-20), unit_circle(90), 48, true},
        // The chord spans 1 degree; the arc through the middle point 359.
        ArcCase{"NearlyClosedArc", unit_circle(0.5), unit_circle(180), unit_circle(-0.5), 180, true},
        ArcCase{"NearlyClosedMiddleBesideEnd", unit_circle(0.5), unit_circle(300), unit_circle(-0.5), 180, true},
        ArcCase{"TiltedAwayFromOrigin", on_circle(tilted_centre, tilted_u, tilted_v, 2.5, 0),
                on_circle(tilted_centre, tilted_u, tilted_v, 2.5, 200),
                on_circle(tilted_centre, tilted_u, tilted_v, 2.5, 250), 64, true},
        ArcCase{"LargeCircle", on_circle({-50, 20, 10}, ex, ey, 100, 10), on_circle({-50, 20, 10}, ex, ey, 100, 100),
                on_circle({-50, 20, 10}, ex, ey, 100, 200), 64, true},
        // An arc a fifth of a millimetre across (in metres): its vectors are
        // shorter than the module's general zero floors, the arc is no less
        // real.
        ArcCase{"TinyArc", on_circle({1e-3, 2e-3, 0}, ex, ey, 2e-4, 0), on_circle({1e-3, 2e-3, 0}, ex, ey, 2e-4, 60),
                on_circle({1e-3, 2e-3, 0}, ex, ey, 2e-4, 150), 32, true},
        ArcCase{"MiddleCloseToStart", unit_circle(0), unit_circle(0.01), unit_circle(90), 64, true},
        ArcCase{"FiveDegrees", unit_circle(0), unit_circle(2.5), unit_circle(5), 8, true},
        ArcCase{"ThreeDegreesFinelySampled", unit_circle(0), unit_circle(1.5), unit_circle(3), 100, true},
        // Steps finer than the tables: the last sample but one would lie past
        // the end, and is dropped before the samples are respaced.
        ArcCase{"FlatArcEndRepaired", unit_circle(0), unit_circle(1.2), unit_circle(2.4), 128, true},
        ArcCase{"NearDiameterRounding", near_diameter_start, near_diameter_middle, near_diameter_end, 16, true},
        // Flatter than 2 degrees: the chord.
        ArcCase{"OneDegree", on_circle(origin, ex, ey, 100, 0), on_circle(origin, ex, ey, 100, 0.5),
                on_circle(origin, ex, ey, 100, 1), 8, false},
        // No circle.
        ArcCase{"InLineInOrder", vec_from_int3(0, 0, 0), vec_from_int3(1, 1, 0), vec_from_int3(2, 2, 0), 4, false, true,
                kInLinePrefix},
        ArcCase{"InLineEqualYAndZ", vec_from_int3(0, 0, 0), vec_from_int3(1, 0, 0), vec_from_int3(2, 0, 0), 4, false,
                true},
        ArcCase{"InLineMiddleBeyondEnd", vec_from_int3(0, 0, 0), vec_from_int3(2, 2, 2), vec_from_int3(1, 1, 1), 4,
                false, true},
        ArcCase{"InLineMiddleBeforeStart", vec_from_int3(1, 1, 0), vec_from_int3(0, 0, 0), vec_from_int3(2, 2, 0), 4,
                false, true},
        ArcCase{"InLineNearlyInt", vec_from_float3(0.1f, 0.2f, 0.3f), vec_from_float3(0.7f, 1.4f, 2.1f),
                vec_from_float3(0.3f, 0.6f, 0.9f), 4, false, true},
        ArcCase{"MiddleOnEnd", vec_from_int3(1, 0, 0), vec_from_int3(0, 1, 0), vec_from_int3(0, 1, 0), 4, false, true},
        ArcCase{"MiddleOnStart", vec_from_int3(1, 0, 0), vec_from_int3(1, 0, 0), vec_from_int3(0, 1, 0), 4, false,
                true, kInLinePrefix},
        ArcCase{"StartOnEnd", vec_from_int3(1, 0, 0), vec_from_int3(0, 1, 0), vec_from_int3(1, 0, 0), 4, false, true},
        ArcCase{"AllEqual", vec_from_int3(1, 2, 3), vec_from_int3(1, 2, 3), vec_from_int3(1, 2, 3), 4, false, true}),
    [](const testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

/* ---- The examples in detail ---- */

TEST(ArcExamples, QuarterCircle) {
  卍画圆 arc = make_arc(unit_circle(0), unit_circle(45), unit_circle(90));
  const int segments = 4;
  卍Vector centre{5, 5, 5, 2};
  arc_sample_points(arc, &segments, &centre);
  EXPECT_NEAR(arc.centre.x, 0.0f, tight);
  EXPECT_NEAR(arc.centre.y, 0.0f, tight);
  EXPECT_NEAR(arc.centre.z, 0.0f, tight);
  EXPECT_EQ(centre.x, arc.centre.x);
  EXPECT_EQ(centre.y, arc.centre.y);
  EXPECT_EQ(centre.z, arc.centre.z);
  EXPECT_EQ(centre.w, 2.0f);
  EXPECT_NEAR(arc.radius, 1.0f, tight);
  EXPECT_NEAR(arc.angle, pi / 2, 1e-5);
  EXPECT_NEAR(arc.arc_normal.z, 1.0f, tight);
  for (int j = 0; j <= 4; j++) {
    const 卍Vector want = unit_circle(22.5 * j);
    EXPECT_NEAR(arc.V丅圆点[static_cast<std::size_t>(j)].x, want.x, 1e-3) << "sample " << j;
    EXPECT_NEAR(arc.V丅圆点[static_cast<std::size_t>(j)].y, want.y, 1e-3) << "sample " << j;
    EXPECT_EQ(arc.V丅圆点[static_cast<std::size_t>(j)].z, 0.0f);
  }
}

TEST(ArcExamples, MiddleOppositeTheStartGivesThreeQuarters) {
  卍画圆 arc = make_arc(vec_from_int3(1, 0, 0), vec_from_int3(-1, 0, 0), vec_from_int3(0, 1, 0));
  arc.i总段数 = 6;
  const int keep = -1;
  arc.arc_sample_points(&keep, nullptr);
  EXPECT_NEAR(arc.angle, 3 * pi / 2, 1e-5);
  EXPECT_NEAR(arc.arc_normal.z, -1.0f, tight);
  ASSERT_EQ(arc.V丅圆点.size(), 7u);
  EXPECT_NEAR(arc.V丅圆点[2].x, 0.0f, 1e-3);
  EXPECT_NEAR(arc.V丅圆点[2].y, -1.0f, 1e-3);
  EXPECT_NEAR(arc.V丅圆点[4].x, -1.0f, 1e-3);
  EXPECT_NEAR(arc.V丅圆点[4].y, 0.0f, 1e-3);
}

/* ---- Counts and the line set ---- */

TEST(ArcCount, BelowTwoIsReportedAndChangesNothingElse) {
  卍画圆 arc = make_arc(unit_circle(0), unit_circle(45), unit_circle(90));
  arc.V丅圆点.assign(3, 卍Vector{1, 1, 1, 0});
  {
    ConsoleCapture console;
    const int keep = -1;
    arc_sample_points(arc, &keep, nullptr);  // the count at load is -1
    EXPECT_EQ(console.out(), "★i总段数 ＜ 2= -1\n");
  }
  {
    ConsoleCapture console;
    const int one = 1;
    arc_sample_points(arc, &one, nullptr);
    EXPECT_EQ(console.out(), "★i总段数 ＜ 2= 1\n");
  }
  EXPECT_EQ(arc.i总段数, 1);  // stored before the check
  EXPECT_EQ(arc.V丅圆点.size(), 3u);
  EXPECT_EQ(arc.V丅圆点[1].x, 1.0f);
  EXPECT_EQ(arc.centre.x, 7.0f);
  EXPECT_EQ(arc.画线.segments_used, -1);
  EXPECT_TRUE(arc.画线.segments.empty());
}

TEST(ArcCount, MinusOneKeepsTheStoredCount) {
  卍画圆 arc = make_arc(unit_circle(0), unit_circle(45), unit_circle(90));
  const int eight = 8;
  arc_sample_points(arc, &eight, nullptr);
  arc.middle_point = unit_circle(30);  // as the handle tool moves it
  const int keep = -1;
  arc_sample_points(arc, &keep, nullptr);
  EXPECT_EQ(arc.i总段数, 8);
  EXPECT_EQ(arc.V丅圆点.size(), 9u);
  EXPECT_LT(distance_to_polyline(d3(arc.middle_point), arc.V丅圆点), table_tolerance + sagitta(pi / 16));
}

TEST(ArcLineSet, RowsFollowTheSampleCountAndCapacityOnlyGrows) {
  卍画圆 arc = make_arc(unit_circle(0), unit_circle(45), unit_circle(90));
  arc.画线.segment_capacity = 2;
  arc.画线.segments.assign(3, draw_row{});  // rows too short to hold a segment
  arc.画线.segments_used = 3;
  const int eight = 8;
  arc_sample_points(arc, &eight, nullptr);
  expect_line_set_joins_samples(arc);
  EXPECT_EQ(arc.画线.segment_capacity, 9);
  EXPECT_EQ(arc.画线.segments[8].size(), 2u);  // the row past the last segment is a zero prototype
  EXPECT_EQ(arc.画线.segments[8][0].x, 0.0f);

  const int four = 4;
  arc_sample_points(arc, &four, nullptr);
  expect_line_set_joins_samples(arc);
  EXPECT_EQ(arc.画线.segments.size(), 5u);
  EXPECT_EQ(arc.画线.segment_capacity, 9);

  // Rows already of the right count are reused, a short one lengthened.
  arc.画线.segments[2].clear();
  arc_sample_points(arc, &four, nullptr);
  expect_line_set_joins_samples(arc);
}

/* ---- The circle construction ---- */

struct CircleCase {
  const char* name;
  卍Vector p1, p2, p3;
  int result;
  const char* console = "";
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

class CircleThroughPoints : public testing::TestWithParam<CircleCase> {};

TEST_P(CircleThroughPoints, GivesTheCentreOrRefuses) {
  const CircleCase& c = GetParam();
  卍Vector centre{7, 8, 9, 3};
  float radius = -1.0f;
  ConsoleCapture console;
  EXPECT_EQ(circle_from_three_points(c.p1, c.p2, c.p3, centre, &radius), c.result);
  const std::string out = console.out();
  EXPECT_EQ(out.rfind(c.console, 0), 0u) << out;
  if (c.console[0] == '\0') {
    EXPECT_EQ(out, "");
  }
  if (c.result < 0) {
    EXPECT_EQ(centre.x, 7.0f);
    EXPECT_EQ(centre.y, 8.0f);
    EXPECT_EQ(centre.z, 9.0f);
    EXPECT_EQ(radius, -1.0f);
    return;
  }
  const Circle want = circle_through(c.p1, c.p2, c.p3);
  EXPECT_NEAR(centre.x, want.centre.x, 1e-4 * want.radius);
  EXPECT_NEAR(centre.y, want.centre.y, 1e-4 * want.radius);
  EXPECT_NEAR(centre.z, want.centre.z, 1e-4 * want.radius);
  EXPECT_EQ(centre.w, 0.0f);
  EXPECT_NEAR(radius, want.radius, 1e-4 * want.radius);
  EXPECT_EQ(circle_from_three_points(c.p1, c.p2, c.p3, centre, nullptr), 1);  // the radius is optional
}

INSTANTIATE_TEST_SUITE_P(
    Triples, CircleThroughPoints,
    testing::Values(
        CircleCase{"RightAngle", vec_from_int3(2, 0, 0), vec_from_int3(0, 2, 0), vec_from_int3(-2, 0, 0), 1},
        CircleCase{"Tilted", on_circle(tilted_centre, tilted_u, tilted_v, 2.5, 10),
                   on_circle(tilted_centre, tilted_u, tilted_v, 2.5, 100),
                   on_circle(tilted_centre, tilted_u, tilted_v, 2.5, 330), 1},
        CircleCase{"EqualYAndZ", vec_from_int3(0, 0, 0), vec_from_int3(5, 0, 0), vec_from_int3(2, 0, 0), -1},
        CircleCase{"InLineInOrder", vec_from_int3(0, 0, 0), vec_from_int3(1, 1, 0), vec_from_int3(2, 2, 0), -2,
                   kInLinePrefix},
        CircleCase{"InLineThirdInside", vec_from_int3(0, 0, 0), vec_from_int3(4, 2, 2), vec_from_int3(2, 1, 1), -2},
        CircleCase{"SecondOnThird", vec_from_int3(1, 0, 0), vec_from_int3(0, 1, 3), vec_from_int3(0, 1, 3), -2},
        CircleCase{"FirstOnThird", vec_from_int3(1, 0, 0), vec_from_int3(0, 1, 3), vec_from_int3(1, 0, 0), -2}),
    [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

}  // namespace
