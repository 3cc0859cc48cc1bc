// Origin to selection and the merged counts on the objects of real Blender
// 2.80 files: the Cube and the Sphere of the release file moved onto a
// selected face and onto the mean of selected vertices (every vertex keeps
// its world place), and Suzanne of the beta file, whose active shape key
// "Key 1" is the only block that changes. Records are read through the test
// host's layout table, checked against these files' SDNA.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlenderLib/object/exports.h"
#include "tests/host/blend/test_blend_data.h"
#include "tests/host/record_watch.h"
#include "tests/object/origin_checks.h"

namespace origin_test {
namespace {

// Wraps raw bytes without owning them. The size comes from the caller, so a wrong one changes how
// many bytes a watch later compares.
th::Rec rec(void* p, std::size_t size) { return th::Rec{static_cast<std::byte*>(p), size}; }

// A mesh object of a loaded file, through the test host's offsets.
struct FileMesh {
  th::Rec ob, me, mvert, medge, mpoly, mloop;
  int totvert = 0, totedge = 0, totpoly = 0;

  // The counts are read before the array views because they give each view its byte length. The
  // array pointers are read once, so the tests see new positions only where the export writes them
  // in place.
  FileMesh(void* object, void* mesh) : ob(rec(object, L::kObjectSize)), me(rec(mesh, L::kMeshSize)) {
    totvert = me.get<int>(L::kMesh_totvert);
    totedge = me.get<int>(L::kMesh_totedge);
    totpoly = me.get<int>(L::kMesh_totpoly);
    mvert = rec(me.get_ptr(L::kMesh_mvert), std::size_t(totvert) * L::kMVertSize);
    medge = rec(me.get_ptr(L::kMesh_medge), std::size_t(totedge) * L::kMEdgeSize);
    mpoly = rec(me.get_ptr(L::kMesh_mpoly), std::size_t(totpoly) * L::kMPolySize);
    mloop = rec(me.get_ptr(L::kMesh_mloop), std::size_t(me.get<int>(L::kMesh_totloop)) * L::kMLoopSize);
  }
  // There is no range check: i must lie in 0 to totvert - 1. The result is a view, so setting a
  // field through it changes the loaded mesh.
  th::Rec vert(int i) const { return th::Rec{mvert.p + std::size_t(i) * L::kMVertSize, L::kMVertSize}; }
  th::Rec poly(int i) const { return th::Rec{mpoly.p + std::size_t(i) * L::kMPolySize, L::kMPolySize}; }
  th::Rec edge(int i) const { return th::Rec{medge.p + std::size_t(i) * L::kMEdgeSize, L::kMEdgeSize}; }

  // Vertices and edges carry the selection in bit 0, faces in bit 1, hence the masks 1 and 2; the
  // other flag bits are kept. Without this step a selection saved in the file would mix with the
  // one the test makes.
  void clear_selection() const {
    for (int i = 0; i < totvert; ++i) vert(i).set<char>(L::kMVert_flag, char(vert(i).get<char>(L::kMVert_flag) & ~1));
    for (int e = 0; e < totedge; ++e) edge(e).set<short>(L::kMEdge_flag, short(edge(e).get<short>(L::kMEdge_flag) & ~1));
    for (int p = 0; p < totpoly; ++p) poly(p).set<char>(L::kMPoly_flag, char(poly(p).get<char>(L::kMPoly_flag) & ~2));
  }
  // The positions in `data` (three floats a vertex), or MVert.co.
  std::vector<Co> positions(const th::Rec& data = {}) const {
    std::vector<Co> out;
    for (int i = 0; i < totvert; ++i) {
      // Key data is packed at 12 bytes a vertex, so vertex 10 starts at byte 120, while MVert.co
      // has to be reached through the larger MVert record.
      out.push_back(data ? floats3(data, std::size_t(i) * 12) : floats3(vert(i), L::kMVert_co));
    }
    return out;
  }
  // Gives the lowest index of a face with four corners, or -1, which the caller must rule out
  // before passing it to poly().
  int first_quad() const {
    for (int p = 0; p < totpoly; ++p) {
      if (poly(p).get<int>(L::kMPoly_totloop) == 4) return p;
    }
    return -1;
  }
};

std::vector<Co> world_of(const Mat& m, const std::vector<Co>& positions) {
  std::vector<Co> out;
  for (const Co& p : positions) out.push_back(transform(m, p));
  return out;
}

class OriginRealFile : public ::testing::Test {
 protected:
  void open(const char* file) {
    std::string error;
    bf_ = blend::BlendFile::open(blend_test::data_path(file), error);
    ASSERT_NE(bf_, nullptr) << error;
  }
  std::unique_ptr<blend::BlendFile> bf_;
};

struct RealCase {
  const char* name;
  const char* object;
  const char* mesh;
  bool face;  // a selected quad, else the mean of three selected vertices
};
// GoogleTest picks this up by argument-dependent lookup and prints the case name in place of the
// struct's bytes.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class OriginRealMesh : public OriginRealFile, public ::testing::WithParamInterface<RealCase> {};

TEST_P(OriginRealMesh, WorldPositionsKept) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  const RealCase& c = GetParam();
  open(blend_test::kReleaseFile);
  void* ob = bf_->find_id(c.object);
  void* me = bf_->find_id(c.mesh);
  ASSERT_TRUE(ob && me);
  const FileMesh m(ob, me);
  m.clear_selection();
  if (c.face) {
    const int quad = m.first_quad();
    ASSERT_GE(quad, 0);
    m.poly(quad).set<char>(L::kMPoly_flag, char(m.poly(quad).get<char>(L::kMPoly_flag) | 2));
  } else {
    for (int v : {0, 1, 2}) m.vert(v).set<char>(L::kMVert_flag, char(m.vert(v).get<char>(L::kMVert_flag) | 1));
  }
  // Taken before the call, because the call may rewrite both the matrix and the positions.
  // Comparing their product lets each of them change as long as the vertex stays where it was.
  const std::vector<Co> world = world_of(obmat_of(m.ob), m.positions());
  th::RecordWatch watch;
  // The listed ranges may change: 64 bytes are the sixteen floats of obmat, 12 bytes are three
  // floats. A difference in another byte of the object is reported.
  watch.add(m.ob, "Object",
            {{L::kObject_obmat, 64}, {L::kObject_loc, 12}, {L::kObject_size, 12}, {L::kObject_rot, 12}});
  watch.add(m.me, "Mesh");
  // The record size as last argument repeats the exempt co range in each vertex, so the flags
  // between the positions are still compared.
  watch.add(m.mvert, "MVert", {{L::kMVert_co, 12}}, L::kMVertSize);
  watch.add(m.medge, "MEdge");
  watch.add(m.mpoly, "MPoly");
  watch.add(m.mloop, "MLoop");

  float centre[3] = {};
  // The third argument asks for a frame aligned to the selection, used for the face; with 0 the
  // origin goes to the mean of the vertices.
  Δ轴到所选(m.ob.as<Object>(), centre, c.face ? 1 : 0, 0);

  expect_world_kept(world, obmat_of(m.ob), m.positions());
  expect_rotation_kept_by_host(m.ob);
  EXPECT_EQ(watch.first_change(), "");
}

INSTANTIATE_TEST_SUITE_P(Real, OriginRealMesh,
                         ::testing::Values(RealCase{"CubeFace", "OBCube", "MECube", true},
                                           RealCase{"CubeMean", "OBCube", "MECube", false},
                                           RealCase{"SphereFace", "OBSphere", "MESphere", true},
                                           RealCase{"SphereMean", "OBSphere", "MESphere", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Suzanne's positions are those of "Key 1" (shapenr 2): only that block
// changes; the basis and MVert.co keep their bytes.
TEST_F(OriginRealFile, SuzanneRewritesOnlyItsActiveKey) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  open(blend_test::kBetaFile);
  void* ob = bf_->find_id("OBSuzanne");
  void* me = bf_->find_id("MESuzanne.002");
  ASSERT_TRUE(ob && me);
  const FileMesh m(ob, me);
  // shapenr counts from 1, so 2 means the second block of the key's list. That is why the code
  // below takes the first block and follows its next link once.
  ASSERT_EQ(m.ob.get<short>(L::kObject_shapenr), 2);
  const th::Rec key = rec(m.me.get_ptr(L::kMesh_key), L::kKeySize);
  const th::Rec basis = rec(key.get_ptr(L::kKey_block), L::kKeyBlockSize);
  const th::Rec key1 = rec(basis.get_ptr(L::kLink_next), L::kKeyBlockSize);
  ASSERT_EQ(key1.get_text(L::kKeyBlock_name, L::kKeyBlock_name_size), "Key 1");
  const th::Rec basis_data = rec(basis.get_ptr(L::kKeyBlock_data), std::size_t(m.totvert) * 12);
  const th::Rec key1_data = rec(key1.get_ptr(L::kKeyBlock_data), std::size_t(m.totvert) * 12);
  m.clear_selection();
  for (int v : {10, 20, 30, 40}) m.vert(v).set<char>(L::kMVert_flag, char(m.vert(v).get<char>(L::kMVert_flag) | 1));
  // The starting places come from the active key's data, since MVert.co is not the source of
  // positions here.
  const std::vector<Co> world = world_of(obmat_of(m.ob), m.positions(key1_data));
  th::RecordWatch watch;
  // No field is exempt this time, so a write to MVert.co fails the test. The data of "Key 1" is
  // left out of the watch, but its block record is in it, so the data pointer must stay the same.
  watch.add(m.mvert, "MVert");
  watch.add(basis_data, "Basis");
  watch.add(basis, "Basis block");
  watch.add(key1, "Key 1 block");

  float centre[3] = {};
  Δ轴到所选(m.ob.as<Object>(), centre, 0, 1);

  expect_world_kept(world, obmat_of(m.ob), m.positions(key1_data));
  EXPECT_EQ(watch.first_change(), "");
}

TEST_F(OriginRealFile, MergedCubeCopiesAdd) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  open(blend_test::kReleaseFile);
  void* ob = bf_->find_id("OBCube");
  ASSERT_NE(ob, nullptr);
  // Starting at -1 makes a count that is never written fail its check.
  int counts[4] = {-1, -1, -1, -1};
  // Three cubes in total mean two are added: 2 x 8 vertices, 2 x 12 edges, 2 x 24 face corners and
  // 2 x 6 faces.
  Δ合并物体增加点数(static_cast<Object*>(ob), 3, &counts[0], &counts[1], &counts[2], &counts[3]);
  EXPECT_EQ(counts[0], 16);
  EXPECT_EQ(counts[1], 24);
  EXPECT_EQ(counts[2], 48);
  EXPECT_EQ(counts[3], 12);
}

}  // namespace
}  // namespace origin_test
