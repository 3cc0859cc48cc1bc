// Mesh access and the vertex-chain collector on meshes of real Blender 2.80
// files: the counts and positions the mesh exports give (through the active
// shape key where there is one), and the boundary of a patch of the 9 x 9
// grid "Plane" collected into four paths with rows. The fields are located
// through the files' own layout, not the module's records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/host/blend/blend_records.h"
#include "tests/mesh/path_fixture.h"

namespace path_test {
namespace {

using blend::read_field;
using blend::read_pointer;
using Ints = std::vector<int>;

class RealMesh : public ::testing::Test, protected blend_test::RecordFields {
 protected:
  // The collector and the topology builds keep their results in globals that outlive a test, so
  // they are cleared on both sides of each one.
  void SetUp() override { reset_path_state(); }
  void TearDown() override { reset_path_state(); }

  // Follows the pointer stored in the mesh field, so the result points into the loaded file's
  // memory and a write through it changes the mesh the module reads.
  std::byte* array(void* me, const char* field) const {
    return static_cast<std::byte*>(read_pointer(me, off("Mesh", field)));
  }
  int count(void* me, const char* field) const { return read_field<int>(me, off("Mesh", field)); }
  // Steps by the 20-byte MVert record; only the place of co within the record comes from the
  // file's layout.
  Co mvert_co(void* me, int i) const {
    float co[3];
    std::memcpy(co, array(me, "mvert") + 20 * i + off("MVert", "co"), sizeof co);
    return {co[0], co[1], co[2]};
  }
};

// [SECTION] Mesh exports

struct CountCase {
  const char* name;
  // Both are full ID names including the type prefix, OB or ME, as find_id is given them.
  const char* object;
  const char* mesh;
  // Also size the output buffer and bound the loops over the file's records, so they have to match
  // the file.
  int totvert, totpoly;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class RealMeshCounts : public RealMesh, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RealMeshCounts, CountsAndPositions) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  const CountCase& c = GetParam();
  open(blend_test::kReleaseFile);
  void* ob = bf_->find_id(c.object);
  void* me = bf_->find_id(c.mesh);
  ASSERT_TRUE(ob && me);
  Object* object = static_cast<Object*>(ob);
  EXPECT_EQ(iVertNum凸(object), c.totvert);
  EXPECT_EQ(iPolyNum凸(object), c.totpoly);
  // Fan triangles counted from the file's own MPoly records.
  int triangles = 0;
  const std::byte* mpoly = array(me, "mpoly");
  for (int p = 0; p < c.totpoly; ++p) {
    // A fan over n corners has n - 2 triangles: a quad gives 2, so 64 quads give 128. The clamp
    // keeps a polygon of fewer than three corners from lowering the sum.
    triangles += std::max(read_field<int>(mpoly + 12 * p, off("MPoly", "totloop")) - 2, 0);
  }
  EXPECT_EQ(i三角面数(object), triangles);
  // Without shape keys the positions are MVert.co.
  std::vector<float> out(3 * static_cast<std::size_t>(c.totvert), -1.0f);
  // Positions are packed as three floats per vertex, so vertex 2 starts at out[6].
  mv_Lf3(object, 0, out.data());
  for (int i = 0; i < c.totvert; ++i) {
    const Co co = mvert_co(me, i);
    ASSERT_EQ(out[3 * static_cast<std::size_t>(i)], co[0]) << i;
    ASSERT_EQ(out[3 * static_cast<std::size_t>(i) + 2], co[2]) << i;
  }
}

// The generated test names come from the case names, which gtest requires to be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Real, RealMeshCounts,
                         ::testing::Values(CountCase{"Cube", "OBCube", "MECube", 8, 6},
                                           CountCase{"Plane", "OBPlane", "MEPlane", 81, 64},
                                           CountCase{"Sphere", "OBSphere", "MESphere", 482, 512}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealMesh, SuzannePositionsComeFromTheActiveShapeKey) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  open(blend_test::kBetaFile);
  void* ob = bf_->find_id("OBSuzanne");
  void* me = bf_->find_id("MESuzanne.002");
  ASSERT_TRUE(ob && me);
  // shapenr counts from 1, so 2 means the second key block, the one reached below through the
  // first block's next pointer.
  ASSERT_EQ(read_field<short>(ob, off("Object", "shapenr")), 2);
  void* key = read_pointer(me, off("Mesh", "key"));
  ASSERT_NE(key, nullptr);
  // block is a list head whose first member is the pointer to the first element, so reading a
  // pointer at its offset gives the first key block.
  void* basis = read_pointer(key, off("Key", "block"));
  ASSERT_NE(basis, nullptr);
  void* key1 = read_pointer(basis, off("KeyBlock", "next"));
  ASSERT_NE(key1, nullptr);
  // The key needs one position per mesh vertex, since the loop below reads 3 * 507 floats from its
  // data.
  ASSERT_EQ(read_field<int>(key1, off("KeyBlock", "totelem")), 507);
  const auto* data = static_cast<const float*>(read_pointer(key1, off("KeyBlock", "data")));
  ASSERT_NE(data, nullptr);

  Object* object = static_cast<Object*>(ob);
  ASSERT_EQ(iVertNum凸(object), 507);
  std::vector<float> out(3 * 507, -1.0f);
  mv_Lf3(object, 0, out.data());
  int differs_from_mvert = 0;
  for (int i = 0; i < 507; ++i) {
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(out[3 * static_cast<std::size_t>(i) + k], data[3 * i + k]) << i;
    }
    const Co co = mvert_co(me, i);
    // Counts the vertices whose key position differs from MVert.co. If there were none, an export
    // that ignored the key would pass as well.
    differs_from_mvert += co[0] != data[3 * i] || co[1] != data[3 * i + 1] || co[2] != data[3 * i + 2];
  }
  EXPECT_GT(differs_from_mvert, 0) << "the key must move some vertex for this test to tell them apart";
}

// [SECTION] Patch boundary of the real grid

TEST_F(RealMesh, PlanePatchBoundaryGivesFourPathsWithRows) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  open(blend_test::kReleaseFile);
  void* ob = bf_->find_id("OBPlane");
  void* me = bf_->find_id("MEPlane");
  ASSERT_TRUE(ob && me);
  const int totvert = count(me, "totvert");
  ASSERT_EQ(totvert, 81);
  // Grid cells of the vertices: spacing 0.25 over [-1, 1].
  std::map<std::pair<int, int>, int> vertex_at;
  std::vector<GridPoint> cell(81);
  for (int v = 0; v < 81; ++v) {
    const Co co = mvert_co(me, v);
    // Maps -1..1 to 0..8: x = -0.5 gives (-0.5 + 1) * 4 = 2. Rounding absorbs small float errors
    // that truncation would turn into the wrong cell.
    cell[static_cast<std::size_t>(v)] = {static_cast<int>(std::lround((co[0] + 1) * 4)),
                                         static_cast<int>(std::lround((co[1] + 1) * 4))};
    vertex_at[{cell[static_cast<std::size_t>(v)].i, cell[static_cast<std::size_t>(v)].j}] = v;
  }
  // 81 distinct keys prove that no two vertices fell into the same cell.
  ASSERT_EQ(vertex_at.size(), 81u);

  // Select, in the loaded memory, only the boundary of the 4 x 4 patch of
  // cells (2, 2) to (6, 6).
  std::byte* mvert = array(me, "mvert");
  const std::size_t flag = off("MVert", "flag");
  std::set<int> ring;
  for (int v = 0; v < 81; ++v) {
    const GridPoint g = cell[static_cast<std::size_t>(v)];
    const bool on_ring = g.i >= 2 && g.i <= 6 && g.j >= 2 && g.j <= 6 && (g.i == 2 || g.i == 6 || g.j == 2 || g.j == 6);
    char f = read_field<char>(mvert + 20 * v, flag);
    // Changes the select bit alone and clears it off the ring, so a selection saved in the file
    // cannot add vertices to the paths.
    f = static_cast<char>(on_ring ? (f | L::kSELECT) : (f & ~L::kSELECT));
    std::memcpy(mvert + 20 * v + flag, &f, 1);
    if (on_ring) ring.insert(v);
  }
  // 5 x 5 vertices less the 3 x 3 inside leave 16.
  ASSERT_EQ(ring.size(), 16u);
  // The element arrays' bytes, to show that collecting writes nothing.
  auto mesh_bytes = [&] {
    const struct {
      const char* array;
      const char* count;
      std::size_t size;
    } arrays[] = {{"mvert", "totvert", 20}, {"medge", "totedge", 12}, {"mpoly", "totpoly", 12}, {"mloop", "totloop", 8}};
    std::vector<std::byte> bytes;
    for (const auto& a : arrays) {
      const std::byte* p = array(me, a.array);
      bytes.insert(bytes.end(), p, p + a.size * static_cast<std::size_t>(count(me, a.count)));
    }
    return bytes;
  };
  // Taken after the selection was written, so that the flag changes above do not count as changes
  // made by collecting.
  const std::vector<std::byte> before = mesh_bytes();

  Object* object = static_cast<Object*>(ob);
  ASSERT_EQ(i集冂选线(object, &网传G, true, false), 4);
  std::set<int> on_paths;
  for (int j = 0; j < 4; ++j) {
    const Ints& path = 网传G.blocks[j].path_rows[0];
    ASSERT_EQ(path.size(), 5u) << j;
    // Each path ends on the corner where the next begins, so 4 * 5 entries less 4 shared corners
    // cover the 16 ring vertices.
    EXPECT_EQ(path.back(), 网传G.blocks[(j + 1) % 4].path_rows[0].front()) << j;
    on_paths.insert(path.begin(), path.end());
  }
  EXPECT_EQ(on_paths, ring);
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    const PathBlock& block = 网传G.blocks[j];
    const Ints& path = block.path_rows[0];
    // Rows should advance into the patch along a side that meets this path at a corner. Path j - 1
    // ends where path j starts, so its step from [4] back to [3] points inwards; path 0 uses path
    // 1, which starts at its end, and the step from [0] to [1]. If path 0 runs (2, 2) to (6, 2)
    // and path 1 goes on to (6, 6), dir is (6, 3) - (6, 2) = (0, 1).
    const Ints& joined = 网传G.blocks[j == 0 ? 1 : j - 1].path_rows[0];
    const GridPoint a = cell[static_cast<std::size_t>(j == 0 ? joined[1] : joined[3])];
    const GridPoint b = cell[static_cast<std::size_t>(j == 0 ? joined[0] : joined[4])];
    const GridPoint dir{a.i - b.i, a.j - b.j};
    ASSERT_EQ(block.path_rows.size(), 5u);
    for (int r = 0; r < 5; ++r) {
      for (std::size_t p = 0; p < 5; ++p) {
        const GridPoint g = cell[static_cast<std::size_t>(path[p])];
        const int v = block.path_rows[static_cast<std::size_t>(r)].at(p);
        // Checked first because v indexes cell on the next line.
        ASSERT_TRUE(v >= 0 && v < 81) << r << "/" << p;
        EXPECT_EQ(cell[static_cast<std::size_t>(v)], (GridPoint{g.i + r * dir.i, g.j + r * dir.j})) << r << "/" << p;
      }
    }
    const Ints& last = block.path_rows[4];
    const Ints& opposite = 网传G.blocks[(j + 2) % 4].path_rows[0];
    // Compared as sets because the opposite path runs round the ring the other way.
    EXPECT_EQ(std::set<int>(last.begin(), last.end()), std::set<int>(opposite.begin(), opposite.end()));
  }
  // Has to come before the points are moved below, which changes the mvert bytes.
  EXPECT_EQ(mesh_bytes(), before);

  // Moving every path point moves the ring and nothing else.
  for (PathBlock& block : 网传G.blocks) {
    // (5, 5, 5) lies outside the grid's -1..1 range, so no unmoved vertex can be mistaken for a
    // moved one. Corners belong to two paths and are simply set twice.
    for (PathPoint& p : block.path_points) path_point_set_position(p, 卍Vector{5, 5, 5, 0});
  }
  for (int v = 0; v < 81; ++v) {
    // Comparing the two truths catches both a ring vertex left behind and an outside vertex that
    // moved.
    EXPECT_EQ(mvert_co(me, v) == (Co{5, 5, 5}), ring.count(v) == 1) << v;
  }
}

}  // namespace
}  // namespace path_test
