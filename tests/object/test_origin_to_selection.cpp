// Origin to selection on meshes, through the export: the worked examples as
// a table, the invariant of every rewrite over matrices, selections, shape
// keys and the bake, the refusals that leave the object as it was, and the
// bytes outside the written fields.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "BlenderLib/object/exports.h"
#include "tests/host/record_watch.h"
#include "tests/object/origin_checks.h"
#include "tests/support/capture.h"

namespace origin_test {
namespace {

constexpr float kPi = 3.14159265358979f;

// Indices into the mesh under test. The three lists are applied separately, and an empty list
// leaves that kind of element without a selection from the case.
struct Selection {
  std::vector<int> verts;
  std::vector<std::array<int, 2>> edges;  // by their vertices
  std::vector<int> faces;
};

void select_edges(const th::MeshRecs& m, const std::vector<std::array<int, 2>>& edges) {
  for (const auto& e : edges) {
    // The edge is looked up by its two vertices because its index depends on how the mesh was
    // built. The record is a view, so the set below writes into the mesh.
    const th::Rec r = m.edge(m.edge_index(e[0], e[1]));
    r.set<short>(L::kMEdge_flag, static_cast<short>(r.get<short>(L::kMEdge_flag) | L::kSELECT));
  }
}

void apply_selection(const th::MeshRecs& m, const Selection& s) {
  th::select_verts(m, s.verts);
  select_edges(m, s.edges);
  th::select_faces(m, s.faces);
}

// The positions by the position rule, read by the test host: the key block
// `block`, or MVert.co for -1.
std::vector<Co> positions_of(const th::MeshRecs& m, int block) {
  std::vector<Co> out;
  // Blocks count from 0 here, while an object's shapenr counts from 1: block 1 belongs to shapenr
  // 2, and -1 goes with shapenr 0.
  for (int i = 0; i < m.totvert; ++i) out.push_back(block >= 0 ? m.key_co(block, i) : m.co(i));
  return out;
}

std::vector<Co> world_of(const Mat& obmat, const std::vector<Co>& positions) {
  std::vector<Co> out;
  for (const Co& p : positions) out.push_back(transform(obmat, p));
  return out;
}

// The export as the script side calls it, with a centre array it must not
// touch.
void call_origin(const th::Rec& ob, int align, int apply) {
  // The export gets the address of the second float, which leaves one guard float before its
  // three-float array and one after it. A write to the array or just beside it shows up as a value
  // other than 7.
  float centre[5] = {7, 7, 7, 7, 7};
  Δ轴到所选(ob.as<Object>(), centre + 1, align, apply);
  for (float c : centre) EXPECT_EQ(c, 7.0f) << "the centre argument was written";
}

// Object, mesh and its arrays, the key records: only obmat, loc, size,
// rot and the positions of the active source may change.
th::RecordWatch watch_mesh_object(const th::Rec& ob, const th::MeshRecs& m, int active_block) {
  th::RecordWatch w;
  w.add(ob, "Object",
        {{L::kObject_obmat, 64}, {L::kObject_loc, 12}, {L::kObject_size, 12}, {L::kObject_rot, 12}});
  w.add(m.mesh, "Mesh");
  // With an active key, MVert gets no exempt field, so its positions must keep their bytes. With
  // -1 only co may change, and the record size repeats that exemption for each vertex.
  w.add(m.mvert, "MVert", active_block < 0 ? std::vector<th::Field>{{L::kMVert_co, 12}} : std::vector<th::Field>{},
        L::kMVertSize);
  w.add(m.medge, "MEdge");
  w.add(m.mpoly, "MPoly");
  w.add(m.mloop, "MLoop");
  w.add(m.key, "Key");
  for (std::size_t b = 0; b < m.key_blocks.size(); ++b) {
    w.add(m.key_blocks[b], "KeyBlock " + std::to_string(b));
    // The active block's data is the one array left out, since its positions are meant to be
    // rewritten. Its block record was added just above, so replacing the data pointer would still
    // be caught.
    if (int(b) != active_block) w.add(m.key_data[b], "key data " + std::to_string(b));
  }
  return w;
}

class OriginMesh : public ::testing::Test {
 protected:
  void SetUp() override { host_.set_fill(std::byte{0x5A}); }
  th::Host host_;
};

// [SECTION] Worked examples

const th::MeshDesc kTriangleFan{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, {}};
// One face with its corners counter-clockwise seen from +Z, so its normal is +Z and its centre is
// (1, 1, 0).
const th::MeshDesc kSquare{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2, 3}}, {}};
// The square's sides as loose edges, the second from (0, 2, 0) to (2, 2, 0).
const th::MeshDesc kOppositeSides{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {}, {{0, 1}, {3, 2}}};

// The fields after apply are the expected results. positions are in the new object space, so
// obmat_after applied to them must give the places that obmat gave to the shape's vertices.
struct WorkedCase {
  const char* name;
  th::MeshDesc shape;
  Mat obmat;
  Selection sel;
  int align;
  int apply;
  Mat obmat_after;
  Co loc, size, rot;
  std::vector<Co> positions;
};
void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

// Matrices are stored axis by axis with the translation in elements 12 to 14, so this one maps x
// to 2x + 5. Vertex 1 of the fan, (1, 0, 0), lands at (7, 0, 0), which becomes the new origin;
// vertex 0 lands at 5 and is stored as 5 - 7 = -2.
const Mat kScale2Move5{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1};
// X points along world +Y, Y along world -X, and the origin is the square's centre. The corner (0,
// 0, 0) lies at (-1, -1, 0) from that centre, which measured along these axes is (-1, 1, 0). The
// quarter turn of X gives the expected rot of pi / 2 about Z.
const Mat kSquareFrame{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1};

// In the cases that start from a scaled matrix the expected size is 1, with or without apply: the
// scale moves into the positions. With nothing selected the origin stays at (5, 0, 0), yet vertex
// 1 still goes from 1 to 2. Where the identity is expected, the positions become the world places
// themselves, such as (0, 0, 0) to (3, -2, 1.5).
const WorkedCase kWorkedCases[] = {
    {"OneSelectedVertex", kTriangleFan, kScale2Move5, {{1}, {}, {}}, 0, 0, translation_mat(7, 0, 0),
     {7, 0, 0}, {1, 1, 1}, {0, 0, 0}, {{-2, 0, 0}, {0, 0, 0}, {0, 2, 0}}},
    {"NothingSelected", kTriangleFan, kScale2Move5, {}, 0, 0, translation_mat(5, 0, 0),
     {5, 0, 0}, {1, 1, 1}, {0, 0, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
    {"OneSelectedVertexBaked", kTriangleFan, kScale2Move5, {{1}, {}, {}}, 0, 1, translation_mat(7, 0, 0),
     {7, 0, 0}, {1, 1, 1}, {0, 0, 0}, {{-2, 0, 0}, {0, 0, 0}, {0, 2, 0}}},
    {"SquareFace", kSquare, identity_mat(), {{0, 1, 2, 3}, {}, {0}}, 1, 0, kSquareFrame,
     {1, 1, 0}, {1, 1, 1}, {0, 0, kPi / 2}, {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}},
    {"SquareTwoOppositeEdges", kSquare, identity_mat(), {{0, 1, 2, 3}, {{0, 1}, {2, 3}}, {}}, 1, 0, kSquareFrame,
     {1, 1, 0}, {1, 1, 1}, {0, 0, kPi / 2}, {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}},
    // Four selected edges are not two: the face gives the frame.
    {"SquareFaceWithItsFourEdges", kSquare, identity_mat(), {{0, 1, 2, 3}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0}}, 1, 0, kSquareFrame,
     {1, 1, 0}, {1, 1, 1}, {0, 0, kPi / 2}, {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}},
    {"OneEdgeGivesTheIdentity", kSquare, translation_mat(3, -2, 1.5f), {{0, 1}, {{0, 1}}, {}}, 1, 0, identity_mat(),
     {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {{3, -2, 1.5f}, {5, -2, 1.5f}, {5, 0, 1.5f}, {3, 0, 1.5f}}},
    {"ThreeEdgesGiveTheIdentity", kSquare, translation_mat(3, -2, 1.5f), {{0, 1, 2, 3}, {{0, 1}, {1, 2}, {2, 3}}, {}}, 1, 0,
     identity_mat(), {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {{3, -2, 1.5f}, {5, -2, 1.5f}, {5, 0, 1.5f}, {3, 0, 1.5f}}},
    // Two faces side by side: X from the first face's centre to the second's.
    {"TwoFaces", th::strip_desc(2), identity_mat(), {{}, {}, {0, 1}}, 1, 0, translation_mat(1, 0.5f, 0),
     {1, 0.5f, 0}, {1, 1, 1}, {0, 0, 0},
     {{-1, -0.5f, 0}, {0, -0.5f, 0}, {1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}}},
};

class OriginWorked : public OriginMesh, public ::testing::WithParamInterface<WorkedCase> {};

TEST_P(OriginWorked, ObjectAndPositions) {
  const WorkedCase& c = GetParam();
  th::MeshRecs m = th::make_mesh(host_, "Worked", c.shape);
  const th::Rec ob = th::make_mesh_object(host_, "Worked", m);
  th::set_obmat(ob, c.obmat);
  apply_selection(m, c.sel);
  // The watch starts after the matrix and the selection are set, so that these setup writes do not
  // count as changes.
  const th::RecordWatch watch = watch_mesh_object(ob, m, -1);

  call_origin(ob, c.align, c.apply);

  const Mat after = obmat_of(ob);
  // Computed floats are compared within a tolerance, whereas the watch below compares the
  // untouched bytes exactly.
  for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(after[k], c.obmat_after[k], 1e-6f) << "obmat " << k;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(floats3(ob, L::kObject_loc)[std::size_t(i)], c.loc[std::size_t(i)], 1e-6f) << "loc " << i;
    EXPECT_NEAR(floats3(ob, L::kObject_size)[std::size_t(i)], c.size[std::size_t(i)], 1e-6f) << "size " << i;
    EXPECT_NEAR(floats3(ob, L::kObject_rot)[std::size_t(i)], c.rot[std::size_t(i)], 1e-6f) << "rot " << i;
  }
  const std::vector<Co> now = positions_of(m, -1);
  // The sizes must match before the loop, which indexes both lists with the same i.
  ASSERT_EQ(now.size(), c.positions.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(now[i][std::size_t(k)], c.positions[i][std::size_t(k)], 1e-6f) << i;
  }
  EXPECT_EQ(watch.first_change(), "");
  EXPECT_TRUE(m.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Origin, OriginWorked, ::testing::ValuesIn(kWorkedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] The invariant

// A 3 x 3 grid bent out of its plane, so that its faces are not flat.
th::MeshDesc bent_grid() {
  th::MeshDesc d = th::grid_desc(3, 3);
  for (std::size_t i = 0; i < d.verts.size(); ++i) {
    // The factor (7i) mod 5 runs through 0, 2, 4, 1, 3, so before the product term the first five
    // heights are -0.3, 0, 0.3, -0.15 and 0.15. Neighbouring vertices therefore differ in height,
    // which makes the choice of normal matter.
    d.verts[i][2] = 0.15f * float((i * 7) % 5) - 0.3f + 0.05f * d.verts[i][0] * d.verts[i][1];
  }
  return d;
}

// No result is listed here, since the test derives its expectation from the places before the
// call. That lets one selection serve with each matrix, with or without a key and a bake.
struct SelectionCase {
  const char* name;
  Selection sel;
  int align;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

// Two edges of the bent grid: the first of the bottom row and the first of
// the top row, stored from vertex 13 to 12.
const SelectionCase kSelections[] = {
    {"Mean", {{0, 5, 6, 10}, {}, {}}, 0},
    {"Nothing", {}, 0},
    {"BentFace", {{5, 6, 9, 10}, {}, {4}}, 1},
    {"TwoEdges", {{0, 1, 12, 13}, {{0, 1}, {13, 12}}, {}}, 1},
    {"TwoFaces", {{}, {}, {0, 8}}, 1},
    {"NoCaseMatches", {{3}, {{2, 3}}, {}}, 1},
};

using InvariantParam = std::tuple<MatrixCase, SelectionCase, bool, bool>;  // matrix, selection, key, bake

class OriginInvariant : public OriginMesh, public ::testing::WithParamInterface<InvariantParam> {};

// The check does not depend on which frame the export picks: whatever obmat it writes, the active
// positions must have been rewritten to match.
TEST_P(OriginInvariant, GeometryKeepsItsWorldPlace) {
  const auto& [matrix, selection, with_key, bake] = GetParam();
  th::MeshRecs m = th::make_mesh(host_, "Bent", bent_grid());
  int active = -1;
  if (with_key) {
    // The first block repeats MVert.co and the second is shifted by (0.3, -0.2, 0.5). If the
    // export read or wrote the wrong source, the world places would be off by that shift.
    th::add_shape_key(host_, m, positions_of(m, -1));
    th::add_shape_key(host_, m, th::moved_positions(bent_grid(), {0.3f, -0.2f, 0.5f}));
    active = 1;
  }
  // active counts from 0 and shapenr from 1: block 1 gives shapenr 2, and -1 without keys gives 0,
  // meaning no active key.
  const th::Rec ob = th::make_mesh_object(host_, "Bent", m, static_cast<short>(active + 1));
  th::set_obmat(ob, matrix.m);
  apply_selection(m, selection.sel);
  const std::vector<Co> world = world_of(matrix.m, positions_of(m, active));
  // Must follow the key blocks, the matrix and the selection, and come before the call, as it
  // records the bytes to compare with.
  const th::RecordWatch watch = watch_mesh_object(ob, m, active);

  call_origin(ob, selection.align, bake ? 1 : 0);

  expect_world_kept(world, obmat_of(ob), positions_of(m, active));
  expect_rotation_kept_by_host(ob);
  EXPECT_EQ(watch.first_change(), "");
  EXPECT_TRUE(m.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Origin, OriginInvariant,
                         ::testing::Combine(::testing::ValuesIn(kMatrices), ::testing::ValuesIn(kSelections),
                                            ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           // The parts are read with std::get because the commas of a structured
                           // binding would split the macro's arguments. Each suffix appears only
                           // when its flag is set, which keeps the names of the combinations
                           // apart.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                  (std::get<2>(info.param) ? "_Key" : "") + (std::get<3>(info.param) ? "_Baked" : "");
                         });

// The frame's Z is the selected face's normal: for a rigid world matrix,
// the face's diagonals in the new object space cross along +Z.
TEST_F(OriginMesh, FrameZIsTheSelectedFacesNormal) {
  // The frame's direction must be the same whether or not the result is baked, so both values run
  // on a fresh mesh.
  for (int bake : {0, 1}) {
    SCOPED_TRACE(bake);
    th::MeshRecs m = th::make_mesh(host_, "Bent", bent_grid());
    const th::Rec ob = th::make_mesh_object(host_, "Bent", m);
    th::set_obmat(ob, rotated_mat());
    th::select_faces(m, {4});
    call_origin(ob, 1, bake);
    const std::vector<Co> p = positions_of(m, -1);
    // Face 4 has the corners 5, 6, 9 and 10, with 5 opposite 10 and 6 opposite 9. The cross
    // product of the two diagonals is a normal even for a bent quad, where the corners share no
    // plane.
    const Co a{p[5][0] - p[10][0], p[5][1] - p[10][1], p[5][2] - p[10][2]};
    const Co b{p[6][0] - p[9][0], p[6][1] - p[9][1], p[6][2] - p[9][2]};
    const Co n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    EXPECT_NEAR(n[0] / mag(n), 0.0f, 1e-5f);
    EXPECT_NEAR(n[1] / mag(n), 0.0f, 1e-5f);
    // Dividing by the length leaves a direction, and expecting +1 rather than a magnitude of 1
    // also rejects a frame whose Z points the opposite way.
    EXPECT_NEAR(n[2] / mag(n), 1.0f, 1e-5f);
  }
}

// [SECTION] Objects that are left as they were

struct UnchangedCase {
  const char* name;
  th::MeshDesc shape;
  Selection sel;
  int apply;
  // Matched as a substring, so a case may give just the part of the message that matters, such as
  // "has 3 corners".
  const char* line;  // expected in the console output
};
void PrintTo(const UnchangedCase& c, std::ostream* os) { *os << c.name; }

// Face 0 is the triangle and face 1 the quad. Selecting both shows that one triangle is enough for
// the pair to be refused.
const th::MeshDesc kTriangleAndQuad{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}},
                                    {{0, 1, 2}, {3, 4, 5, 6}},
                                    {}};

// The two parallel edges both run by (2, 0, 0), and the degenerate face has its four corners on
// the X axis. Neither gives two independent directions, so no frame can be built from them.
const UnchangedCase kUnchangedCases[] = {
    {"ParallelEdges", kOppositeSides, {{0, 1, 2, 3}, {{0, 1}, {3, 2}}, {}}, 0, "!!! 两向量成一直线 Y\n"},
    {"ParallelEdgesBaked", kOppositeSides, {{0, 1, 2, 3}, {{0, 1}, {3, 2}}, {}}, 1, "!!! 两向量成一直线 Y\n"},
    {"DegenerateFace", {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 2, 3}}, {}}, {{}, {}, {0}}, 0,
     "!!! 两向量成一直线 Y\n"},
    {"SelectedTriangle", kTriangleAndQuad, {{0, 1, 2}, {}, {0}}, 0, "has 3 corners"},
    {"TriangleOfTwoFaces", kTriangleAndQuad, {{}, {}, {0, 1}}, 1, "has 3 corners"},
};

class OriginUnchanged : public OriginMesh, public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(OriginUnchanged, NoFrameNoChange) {
  const UnchangedCase& c = GetParam();
  th::MeshRecs m = th::make_mesh(host_, "Refused", c.shape);
  const th::Rec ob = th::make_mesh_object(host_, "Refused", m);
  // An uneven matrix makes a refusal visible: writing the identity or a matrix without its scale
  // would change the object's bytes.
  th::set_obmat(ob, uneven_mat());
  apply_selection(m, c.sel);
  th::RecordWatch watch;
  // No fields are exempt here, unlike in watch_mesh_object, so even obmat, loc, size and rot must
  // keep their bytes.
  watch.add(ob, "Object");
  watch.add(m.mvert, "MVert");
  // Has to exist before the call, since the refusal is reported on the console while the export
  // runs.
  test_support::ConsoleCapture console;
  call_origin(ob, 1, c.apply);
  EXPECT_NE(console.out().find(c.line), std::string::npos) << console.out();
  EXPECT_EQ(watch.first_change(), "");
}

INSTANTIATE_TEST_SUITE_P(Origin, OriginUnchanged, ::testing::ValuesIn(kUnchangedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OriginMesh, NoDataChangesNothing) {
  for (short type : {L::kOB_MESH, L::kOB_CURVE}) {
    SCOPED_TRACE(type);
    // The object has a geometry type but is given no data. It must stay as it was, in contrast to
    // an empty, which is reset to the identity.
    const th::Rec ob = host_.make_object("Empty", type);
    th::set_obmat(ob, uneven_mat());
    th::RecordWatch watch;
    watch.add(ob, "Object");
    call_origin(ob, 0, 1);
    call_origin(ob, 1, 0);
    EXPECT_EQ(watch.first_change(), "");
  }
}

// A key block shorter than the mesh cannot take every position: nothing
// changes, with a line. Without the block the key names (shapenr past the
// list, or 0), MVert.co holds the positions.
TEST_F(OriginMesh, ShortShapeKeyChangesNothing) {
  th::MeshRecs m = th::make_mesh(host_, "Short", kSquare);
  // Two positions for a mesh of four vertices. The selected vertex 1 is inside the block, so the
  // refusal comes from the count and not from a missing selected position.
  th::add_shape_key(host_, m, {{0, 0, 0}, {2, 0, 0}});
  const th::Rec ob = th::make_mesh_object(host_, "Short", m, 1);
  th::set_obmat(ob, kScale2Move5);
  th::select_verts(m, {1});
  th::RecordWatch watch;
  watch.add(ob, "Object");
  // MVert is watched too, because a short active key must not make the export fall back to
  // MVert.co.
  watch.add(m.mvert, "MVert");
  watch.add(m.key_data[0], "key data");
  test_support::ConsoleCapture console;
  call_origin(ob, 0, 0);
  EXPECT_NE(console.out().find("2 of 4 vertices"), std::string::npos) << console.out();
  EXPECT_EQ(watch.first_change(), "");
}

TEST_F(OriginMesh, WithoutTheActiveKeyBlockMVertHoldsThePositions) {
  // The mesh has one key block: 0 names none, and 3 lies past the end of the list.
  for (short shapenr : {short(0), short(3)}) {
    SCOPED_TRACE(shapenr);
    th::MeshRecs m = th::make_mesh(host_, "Keyed", kTriangleFan);
    th::add_shape_key(host_, m, positions_of(m, -1));
    const th::Rec ob = th::make_mesh_object(host_, "Keyed", m, shapenr);
    th::set_obmat(ob, kScale2Move5);
    th::select_verts(m, {1});
    th::RecordWatch watch;
    watch.add(m.key_data[0], "key data");
    call_origin(ob, 0, 0);
    const std::vector<Co> now = positions_of(m, -1);
    // Vertex 0 goes to 2 x 0 + 5 = 5 in the world and, with the origin at 7, is stored as -2. The
    // y of vertex 2 is doubled from 1 to 2.
    EXPECT_NEAR(now[0][0], -2.0f, 1e-6f);
    EXPECT_NEAR(now[2][1], 2.0f, 1e-6f);
    EXPECT_EQ(watch.first_change(), "");
  }
}

// [SECTION] Other objects

TEST_F(OriginMesh, OtherObjectsGetTheIdentity) {
  const th::Rec ob = host_.make_object("Empty", L::kOB_EMPTY);
  th::set_obmat(ob, uneven_mat());
  th::RecordWatch watch;
  watch.add(ob, "Object",
            {{L::kObject_obmat, 64}, {L::kObject_loc, 12}, {L::kObject_size, 12}, {L::kObject_rot, 12}});
  // Alignment and bake are both on, yet an object of this type has no selection to follow and
  // simply gets the identity.
  call_origin(ob, 1, 1);
  // Exact comparison fits here because the expected values are plain zeros and ones.
  EXPECT_EQ(obmat_of(ob), identity_mat());
  EXPECT_EQ(floats3(ob, L::kObject_loc), (Co{0, 0, 0}));
  EXPECT_EQ(floats3(ob, L::kObject_size), (Co{1, 1, 1}));
  EXPECT_EQ(floats3(ob, L::kObject_rot), (Co{0, 0, 0}));
  EXPECT_EQ(watch.first_change(), "");
}

// loc takes the frame's translation as it is: the parent plays no part.
TEST_F(OriginMesh, ParentedObjectTakesTheWorldTranslation) {
  th::MeshRecs m = th::make_mesh(host_, "Child", kTriangleFan);
  const th::Rec parent = host_.make_object("Parent", L::kOB_EMPTY);
  th::set_obmat(parent, translation_mat(10, 0, 0));
  const th::Rec ob = th::make_mesh_object(host_, "Child", m);
  ob.set_ptr(L::kObject_parent, parent);
  th::set_obmat(ob, kScale2Move5);
  th::select_verts(m, {1});
  call_origin(ob, 0, 0);
  // Vertex 1 lies at x = 7 in the world. Taking the parent's 10 into account would give -3
  // instead.
  EXPECT_EQ(floats3(ob, L::kObject_loc), (Co{7, 0, 0}));
  EXPECT_EQ(obmat_of(parent), translation_mat(10, 0, 0));
}

}  // namespace
}  // namespace origin_test
