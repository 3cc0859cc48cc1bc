// The object-matrix and count exports: obmat inverted in place, the three
// matrices printed (with the printer's own elimination and its stop at a
// zero pivot), and the counts that merged copies of a mesh add, formed in 64
// bits and clamped.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "BlenderLib/object/exports.h"
#include "tests/host/mesh_builder.h"
#include "tests/host/record_watch.h"
#include "tests/support/capture.h"

namespace object_matrix_test {
namespace {

namespace L = th::layout;
using Mat = std::array<float, 16>;

// The 16 floats are four rows of four, with the translation in elements 12 to 14. Undoing a scale
// of 2 and a move of (1, 2, 3) takes a scale of 0.5 and a move of (-0.5, -1, -1.5). These values
// are all exact in binary, which lets the tests compare floats for equality.
const Mat kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const Mat kScale2Move{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
const Mat kScale2MoveInverse{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, -0.5f, -1, -1.5f, 1};
const Mat kZero{};

// Returns a copy, so a matrix read before a call is not altered by it.
Mat obmat_of(const th::Rec& ob) {
  const std::vector<float> v = ob.get_floats(L::kObject_obmat, 16);
  Mat m;
  for (std::size_t i = 0; i < 16; ++i) m[i] = v[i];
  return m;
}

class ObjectMatrix : public ::testing::Test {
 protected:
  void SetUp() override { host_.set_fill(std::byte{0x5A}); }
  th::Rec object(const Mat& obmat) {
    th::Rec ob = host_.make_object("Cube", L::kOB_MESH);
    th::set_obmat(ob, obmat);
    // This imat is not the inverse of any obmat used here. Code that took it for the inverse, or
    // refreshed it from obmat, would therefore be noticed.
    const Mat imat{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 7, 8, 9, 1};
    ob.set_floats(L::kObject_imat, imat.data(), 16);
    return ob;
  }
  th::Host host_;
};

// [SECTION] The inversion

struct InvertCase {
  const char* name;
  Mat obmat;
  // What obmat holds after one call; for a singular matrix that is obmat itself.
  Mat inverse;
};
void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class ObjectInvert : public ObjectMatrix, public ::testing::WithParamInterface<InvertCase> {};

TEST_P(ObjectInvert, ObmatOnly) {
  const InvertCase& c = GetParam();
  const th::Rec ob = object(c.obmat);
  // The watch starts once the object is filled in and leaves out just the 64 bytes of obmat, 16
  // floats of 4 bytes. A write to imat or to another field of the object counts as a change.
  th::RecordWatch w;
  w.add(ob, "Object", {{L::kObject_obmat, 64}});
  Δ逆矩阵(ob.as<Object>());
  EXPECT_EQ(obmat_of(ob), c.inverse);
  Δ逆矩阵(ob.as<Object>());
  EXPECT_EQ(obmat_of(ob), c.obmat) << "a second call restores it";
  EXPECT_EQ(w.first_change(), "");
}

INSTANTIATE_TEST_SUITE_P(Matrix, ObjectInvert,
                         ::testing::Values(InvertCase{"ScaledAndMoved", kScale2Move, kScale2MoveInverse},
                                           InvertCase{"Identity", kIdentity, kIdentity},
                                           // Singular: it stays as it was.
                                           InvertCase{"Zero", kZero, kZero}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] The printed matrices

std::string rows_text(const Mat& m) {
  std::string out;
  char cell[64];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The values are compared as text with six decimals, so 0.5 becomes 0.500000. Unlike a float
      // comparison, this tells -0 from 0, and the printed zeros must be positive. Even the largest
      // float needs fewer than 64 characters here.
      std::snprintf(cell, sizeof cell, "  %f  ", double(m[std::size_t(4 * r + c)]));
      out += cell;
    }
    out += "\n";
  }
  return out;
}

struct PrintCase {
  const char* name;
  Mat obmat;
  // What the elimination has made of its identity matrix when it ends. This is the true inverse
  // only if no column lacked a pivot.
  Mat printed_inverse;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class ObjectPrint : public ObjectMatrix, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(ObjectPrint, ThreeMatricesAndTheLine) {
  const PrintCase& c = GetParam();
  const th::Rec ob = object(c.obmat);
  th::RecordWatch w;
  // No field is left out this time: the inverse is printed, but obmat and the rest of the object
  // must stay as they were.
  w.add(ob, "Object");
  test_support::ConsoleCapture console;
  PT物f44(ob.as<Object>());
  const std::string expected = "OBCube o->obmat＝ \n" + rows_text(c.obmat) + "OBCube o->imat \n" +
                               rows_text({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 7, 8, 9, 1}) + "OBCube f44反 \n" +
                               rows_text(c.printed_inverse) + "－－－－－－－－－－－－－\n";
  EXPECT_EQ(console.out(), expected);
  EXPECT_EQ(w.first_change(), "");
}

// With equal pivots, row 0 is subtracted from row 1, which leaves (-1, 1, 0, 0) on the inverse
// side and no pivot for column 1. In the swapped case the 2 in row 1 moves up and is divided out,
// giving (0, 0.5, 0, 0) and (1, 0, 0, 0) before column 2 stops it. A first column of zeros stops
// it before any row is touched.
INSTANTIATE_TEST_SUITE_P(
    Matrix, ObjectPrint,
    ::testing::Values(PrintCase{"ScaledAndMoved", kScale2Move, kScale2MoveInverse},
                      // Equal values keep row 0 as pivot; the elimination
                      // stops at column 1.
                      PrintCase{"EqualPivotsKeepTheFirstRow",
                                {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                {1, 0, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                      PrintCase{"SwappedThenStoppedAtColumn2",
                                {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                {0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                      PrintCase{"ZeroFirstColumnPrintsTheIdentity",
                                {0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 2, 3, 1},
                                kIdentity}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Merged counts

struct CountCase {
  const char* name;
  int copies;
  // The counts to be added, not the totals after merging; they can be negative.
  std::array<int, 4> counts;  // vertices, edges, loops, polygons
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class MergedCounts : public ObjectMatrix, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MergedCounts, CopiesLessOneTimesEachCount) {
  const CountCase& c = GetParam();
  th::MeshRecs m = th::make_mesh(host_, "Cube", th::grid_desc(1, 1));
  // The totals are overwritten and no longer fit the small grid, so the result must come from
  // these four fields. They all differ, which would expose two outputs that were exchanged.
  m.mesh.set<int>(L::kMesh_totvert, 8);
  m.mesh.set<int>(L::kMesh_totedge, 12);
  m.mesh.set<int>(L::kMesh_totloop, 24);
  m.mesh.set<int>(L::kMesh_totpoly, 6);
  const th::Rec ob = th::make_mesh_object(host_, "Cube", m);
  int out[6] = {-7, -7, -7, -7, -7, -7};  // guards at both ends
  Δ合并物体增加点数(ob.as<Object>(), c.copies, &out[1], &out[2], &out[3], &out[4]);
  EXPECT_EQ((std::array<int, 4>{out[1], out[2], out[3], out[4]}), c.counts);
  EXPECT_EQ(out[0], -7);
  EXPECT_EQ(out[5], -7);
}

// Three copies add (3 - 1) * 8 = 16 vertices, and no copy gives -1 * 8 = -8. For INT_MIN even
// copies less one does not fit in 32 bits, so the widening has to come before the subtraction.
// Both extreme rows go past the int range for all four counts and end at its limits.
INSTANTIATE_TEST_SUITE_P(Counts, MergedCounts,
                         ::testing::Values(CountCase{"ThreeCopies", 3, {16, 24, 48, 12}},
                                           CountCase{"OneCopy", 1, {0, 0, 0, 0}},
                                           CountCase{"NoCopy", 0, {-8, -12, -24, -6}},
                                           CountCase{"ManyCopiesAreClamped", INT_MAX, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
                                           CountCase{"NegativeManyAreClamped", INT_MIN, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a mesh object without data and an object of another type. The outputs start at -7, so the
// zeros prove that they are written even when there is nothing to count.
TEST_F(ObjectMatrix, NoMeshAddsNothing) {
  for (const th::Rec& ob : {th::make_mesh_object(host_, "NoData", th::Rec{}), host_.make_object("Empty", L::kOB_EMPTY)}) {
    int out[4] = {-7, -7, -7, -7};
    Δ合并物体增加点数(ob.as<Object>(), 3, &out[0], &out[1], &out[2], &out[3]);
    EXPECT_EQ((std::array<int, 4>{out[0], out[1], out[2], out[3]}), (std::array<int, 4>{0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace object_matrix_test
