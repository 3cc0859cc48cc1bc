// The rectangle through its export: the selected quad squared from its
// corner nearest to a right angle (worked cases as a table and properties
// of the result), the selections it refuses with its report (faces of other
// corner counts, corners that are not the selected vertices), shape keys,
// and a quad of the Sphere of a real file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/blend/test_blend_data.h"
#include "tests/host/record_watch.h"
#include "tests/mesh/path_fixture.h"
#include "tests/support/capture.h"
#include "tools/矩形/exports.h"

namespace rectangle_test {
namespace {

using th::Co;
namespace L = th::layout;

Co sub(const Co& a, const Co& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const Co& a, const Co& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float len(const Co& a) { return std::sqrt(dot(a, a)); }
Co cross(const Co& a, const Co& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A quad of four corners, alone in its mesh.
th::MeshDesc quad(const std::array<Co, 4>& c) { return {{c[0], c[1], c[2], c[3]}, {{0, 1, 2, 3}}, {}}; }

class Rectangle : public ::testing::Test {
 protected:
  void SetUp() override {
    path_test::reset_path_state();
    host_.set_fill(std::byte{0x5A});
  }
  void TearDown() override { path_test::reset_path_state(); }

  // The mesh, with the face and its corners selected.
  void make(const th::MeshDesc& desc, const std::vector<int>& faces = {0}, const std::vector<int>& verts = {0, 1, 2, 3}) {
    m_ = th::make_mesh(host_, "Quad", desc);
    ob_ = th::make_mesh_object(host_, "Quad", m_);
    th::select_faces(m_, faces);
    th::select_verts(m_, verts);
  }
  void square() { Δ矩形(nullptr, ob_.as<Object>()); }
  Co corner(int k) const { return m_.co(k); }

  th::Host host_;
  th::MeshRecs m_;
  th::Rec ob_;
  test_support::MessageBoxLog boxes_;
};

// The four corners make a rectangle: right angles, opposite sides equal.
void expect_rectangle(const std::array<Co, 4>& p, float tol) {
  for (int k = 0; k < 4; ++k) {
    const Co a = sub(p[std::size_t((k + 3) % 4)], p[std::size_t(k)]);
    const Co b = sub(p[std::size_t((k + 1) % 4)], p[std::size_t(k)]);
    EXPECT_NEAR(dot(a, b) / (len(a) * len(b)), 0.0f, tol) << "corner " << k;
  }
  EXPECT_NEAR(len(sub(p[1], p[0])), len(sub(p[2], p[3])), tol);
  EXPECT_NEAR(len(sub(p[3], p[0])), len(sub(p[2], p[1])), tol);
}

// [SECTION] Worked cases

struct SquareCase {
  const char* name;
  std::array<Co, 4> before;
  std::array<Co, 4> after;
};
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }

class RectangleCases : public Rectangle, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(RectangleCases, Corners) {
  const SquareCase& c = GetParam();
  make(quad(c.before));
  th::RecordWatch watch;
  watch.add(m_.mvert, "MVert", {{L::kMVert_co, 12}}, L::kMVertSize);
  watch.add(m_.mesh, "Mesh");
  watch.add(m_.mpoly, "MPoly");
  watch.add(m_.mloop, "MLoop");
  watch.add(m_.medge, "MEdge");
  square();
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner(k)[std::size_t(i)], c.after[std::size_t(k)][std::size_t(i)], 1e-5f) << k;
  }
  EXPECT_EQ(watch.first_change(), "");
  EXPECT_TRUE(boxes_.boxes().empty());
}

const SquareCase kSquareCases[] = {
    // Every corner is right: corner 0 anchors and nothing moves.
    {"AxisAlignedRectangle", {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}}, {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}}},
    // Only corner 2 is right: it and corner 1 stay; corner 3 already sits
    // square to it, corner 0 comes in to (2, 1).
    {"RightAngleOnlyAtCorner2",
     {{{2.5f, 1.7f, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}}},
     {{{2, 1, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}}}},
    // A kite with right angles at corners 1 and 3: the earlier, 1, anchors.
    {"TieTakesTheEarlierCorner",
     {{{0, -2, 0}, {1, 0, 0}, {0, 0.5f, 0}, {-1, 0, 0}}},
     {{{0, -2, 0}, {1, 0, 0}, {0, 0.5f, 0}, {-1, -1.5f, 0}}}},
};

INSTANTIATE_TEST_SUITE_P(Rectangle, RectangleCases, ::testing::ValuesIn(kSquareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Properties of the result

// A parallelogram of sides 2 and 1 becomes a 2 by 1 rectangle that keeps
// the anchor corner and the direction of its edge to the previous corner.
TEST_F(Rectangle, ParallelogramBecomesARectangleOfItsSides) {
  const std::array<Co, 4> before{{{0, 0, 0}, {2, 0, 0}, {2.6f, 0.8f, 0}, {0.6f, 0.8f, 0}}};
  make(quad(before));
  square();
  const std::array<Co, 4> after{corner(0), corner(1), corner(2), corner(3)};
  expect_rectangle(after, 1e-5f);
  // Some corner stayed, with the direction and length of its edge to the
  // previous corner and the length of its edge to the next.
  bool anchored = false;
  for (std::size_t c = 0; c < 4 && !anchored; ++c) {
    const std::size_t prev = (c + 3) % 4, next = (c + 1) % 4;
    const Co was = sub(before[prev], before[c]);
    const Co now = sub(after[prev], after[c]);
    anchored = after[c] == before[c] && std::fabs(dot(was, now) / (len(was) * len(now)) - 1.0f) < 1e-5f &&
               std::fabs(len(now) - len(was)) < 1e-5f &&
               std::fabs(len(sub(after[next], after[c])) - len(sub(before[next], before[c]))) < 1e-5f;
  }
  EXPECT_TRUE(anchored);
}

// A quad out of its plane: the rebuilt corners lie in the plane of the
// anchor's two edges.
TEST_F(Rectangle, NonPlanarQuadIsRebuiltInTheAnchorsPlane) {
  make(quad({{{0, 0, 0}, {2, 0, 0.3f}, {2.2f, 1.5f, 1.0f}, {0, 1, 0}}}));
  const Co origin = corner(0);
  const Co normal = cross(sub(corner(3), corner(0)), sub(corner(0), corner(1)));
  square();
  const std::array<Co, 4> after{corner(0), corner(1), corner(2), corner(3)};
  expect_rectangle(after, 1e-5f);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(dot(sub(after[std::size_t(k)], origin), normal) / len(normal), 0.0f, 1e-5f) << k;
}

TEST_F(Rectangle, ShapeKeysMoveOnlyTheActiveKey) {
  const th::MeshDesc d = quad({{{0, 0, 0}, {2, 0, 0}, {2.6f, 0.8f, 0}, {0.6f, 0.8f, 0}}});
  m_ = th::make_mesh(host_, "Keyed", d);
  th::add_shape_key(host_, m_, d.verts);
  th::add_shape_key(host_, m_, th::moved_positions(d, {0, 0, 1}));
  ob_ = th::make_mesh_object(host_, "Keyed", m_, 2);
  th::select_faces(m_, {0});
  th::select_verts(m_, {0, 1, 2, 3});
  th::RecordWatch watch;
  watch.add(m_.mvert, "MVert");
  watch.add(m_.key_data[0], "Basis");
  square();
  EXPECT_EQ(watch.first_change(), "");
  expect_rectangle({m_.key_co(1, 0), m_.key_co(1, 1), m_.key_co(1, 2), m_.key_co(1, 3)}, 1e-5f);
}

// [SECTION] Refusals

// Grid 2 x 1: quads (0, 1, 4, 3) and (1, 2, 5, 4).
struct RefusalCase {
  const char* name;
  th::MeshDesc shape;
  std::vector<int> faces;
  std::vector<int> verts;
  bool reported;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const th::MeshDesc kTriangleBesideAQuad{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}},
                                        {{0, 1, 2}, {3, 4, 5, 6}},
                                        {}};
const th::MeshDesc kPentagon = th::ngon_desc(5);

const RefusalCase kRefusalCases[] = {
    {"AVertexBesideTheQuad", th::strip_desc(2), {0}, {0, 1, 4, 3, 2}, true},
    {"TwoQuads", th::strip_desc(2), {0, 1}, {0, 1, 2, 3, 4, 5}, true},
    {"FourVerticesWithoutAFace", th::strip_desc(2), {}, {0, 1, 4, 3}, false},
    // Four selected vertices, but the face is a triangle: it has no fourth
    // corner to read.
    {"TriangleAndAVertex", kTriangleBesideAQuad, {0}, {0, 1, 2, 3}, true},
    // The first selected face is not the one whose corners are selected.
    {"CornersOfAnotherFace", th::strip_desc(2), {0}, {1, 2, 5, 4}, true},
    {"PentagonWithFourSelected", kPentagon, {0}, {0, 1, 2, 3}, true},
};

class RectangleRefusals : public Rectangle, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RectangleRefusals, NothingMoves) {
  const RefusalCase& c = GetParam();
  make(c.shape, c.faces, c.verts);
  // Skew the corners so that a squaring would move them.
  m_.vert(0).set<float>(L::kMVert_co, -0.3f);
  th::RecordWatch watch;
  watch.add(m_.mvert, "MVert");
  square();
  EXPECT_EQ(watch.first_change(), "");
  const std::vector<plat_message_box_record> boxes = boxes_.boxes();
  ASSERT_EQ(boxes.size(), c.reported ? 1u : 0u);
  if (c.reported) {
    EXPECT_EQ(boxes[0].caption, "assertion failure");
    EXPECT_NE(boxes[0].text.find("you only can select ONE face!!"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("iSize!=4"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Rectangle, RectangleRefusals, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An anchor edge shorter than about 3.2e-4 (squared length below 1e-7)
// gives no normal: nothing moves, silently.
TEST_F(Rectangle, DegenerateAnchorMovesNothing) {
  make(quad({{{0, 0, 0}, {2e-4f, 0, 0}, {2.2f, 1.5f, 0}, {0, 1, 0}}}));
  th::RecordWatch watch;
  watch.add(m_.mvert, "MVert");
  square();
  EXPECT_EQ(watch.first_change(), "");
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Rectangle, ObjectsWithoutMeshDataAreLeftAlone) {
  const th::Rec empty = th::make_mesh_object(host_, "Empty", th::Rec{});
  th::RecordWatch watch;
  watch.add(empty, "Object");
  Δ矩形(nullptr, empty.as<Object>());
  Δ矩形(nullptr, host_.make_object("Lamp", L::kOB_EMPTY).as<Object>());
  EXPECT_EQ(watch.first_change(), "");
  EXPECT_TRUE(boxes_.boxes().empty());
}

// [SECTION] A real file

// A quad of the release file's Sphere (a trapezoid of its UV grid) becomes
// a rectangle; no other vertex moves.
TEST_F(Rectangle, RealSphereQuad) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  std::string error;
  std::unique_ptr<blend::BlendFile> bf = blend::BlendFile::open(blend_test::data_path(blend_test::kReleaseFile), error);
  ASSERT_NE(bf, nullptr) << error;
  auto rec = [](void* p, std::size_t size) { return th::Rec{static_cast<std::byte*>(p), size}; };
  const th::Rec ob = rec(bf->find_id("OBSphere"), L::kObjectSize);
  const th::Rec me = rec(ob.get_ptr(L::kObject_data), L::kMeshSize);
  const int totvert = me.get<int>(L::kMesh_totvert);
  const int totpoly = me.get<int>(L::kMesh_totpoly);
  const th::Rec mvert = rec(me.get_ptr(L::kMesh_mvert), std::size_t(totvert) * L::kMVertSize);
  const th::Rec mpoly = rec(me.get_ptr(L::kMesh_mpoly), std::size_t(totpoly) * L::kMPolySize);
  const th::Rec mloop = rec(me.get_ptr(L::kMesh_mloop), std::size_t(me.get<int>(L::kMesh_totloop)) * L::kMLoopSize);
  auto vert = [&](int i) { return th::Rec{mvert.p + std::size_t(i) * L::kMVertSize, L::kMVertSize}; };
  auto poly = [&](int i) { return th::Rec{mpoly.p + std::size_t(i) * L::kMPolySize, L::kMPolySize}; };
  int face = -1;
  for (int p = 0; p < totpoly && face < 0; ++p) {
    if (poly(p).get<int>(L::kMPoly_totloop) == 4) face = p;
  }
  ASSERT_GE(face, 0);
  for (int i = 0; i < totvert; ++i) vert(i).set<char>(L::kMVert_flag, 0);
  for (int p = 0; p < totpoly; ++p) poly(p).set<char>(L::kMPoly_flag, char(p == face ? L::kME_FACE_SEL : 0));
  std::array<int, 4> corners{};
  for (int k = 0; k < 4; ++k) {
    const int l = poly(face).get<int>(L::kMPoly_loopstart) + k;
    corners[std::size_t(k)] = mloop.get<int>(std::size_t(l) * L::kMLoopSize + L::kMLoop_v);
    vert(corners[std::size_t(k)]).set<char>(L::kMVert_flag, 1);
  }
  std::vector<std::vector<std::byte>> before;
  for (int i = 0; i < totvert; ++i) before.push_back(vert(i).snapshot());

  Δ矩形(nullptr, ob.as<Object>());

  std::array<Co, 4> after;
  for (int k = 0; k < 4; ++k) {
    const std::vector<float> v = vert(corners[std::size_t(k)]).get_floats(L::kMVert_co, 3);
    after[std::size_t(k)] = {v[0], v[1], v[2]};
  }
  expect_rectangle(after, 1e-5f);
  int moved = 0;
  for (int i = 0; i < totvert; ++i) {
    const bool corner_of_face = std::find(corners.begin(), corners.end(), i) != corners.end();
    if (vert(i).snapshot() != before[std::size_t(i)]) {
      ++moved;
      EXPECT_TRUE(corner_of_face) << "vertex " << i << " moved";
    }
  }
  EXPECT_GE(moved, 1);
  EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace
}  // namespace rectangle_test
