// UV copies between the mesh's UV loops and the module's lists: polygon and
// triangle layouts, running loop numbers, writing back (whole records,
// resized lists, lists of another polygon count), the triangle layout never
// written over polygon loops, and meshes without UV loops.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mesh/mesh_fixture.h"
#include "tests/support/capture.h"

namespace mesh_test {
namespace {

using test_support::ConsoleCapture;

MLoopUV uv_record(const th::MeshRecs& m, int loop) {
  MLoopUV r;
  std::memcpy(&r, m.loop_uv(loop).p, sizeof(r));
  return r;
}

void expect_uv(const MLoopUV& got, float u, float v, int flag) {
  EXPECT_EQ(got.uv[0], u);
  EXPECT_EQ(got.uv[1], v);
  EXPECT_EQ(got.flag, flag);
}

TEST_F(MeshTest, GetUVPerPolygonWithRunningLoopNumbers) {
  th::MeshRecs m = th::make_mesh(host_, "Strip", th::strip_desc(2));
  th::add_uv_layer(host_, m, {}, 100);
  EXPECT_EQ(GetUV(me(m), 0), 2);
  ASSERT_EQ(uv_lists.size(), 2u);
  ASSERT_EQ(uv_lists[1].size(), 4u);
  // Polygon 1 is (1,0), (2,0), (2,1), (1,1): loops 4 to 7.
  expect_uv(uv_lists[1][0], 1, 0, 104);
  expect_uv(uv_lists[1][2], 2, 1, 106);
  EXPECT_EQ(uv_loop_lists, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}}));
  EXPECT_EQ(uv_lists_layout, UVListLayout::polygons);
}

TEST_F(MeshTest, GetUVWithTrianglesOnAPentagon) {
  th::MeshRecs m = th::make_mesh(host_, "Pentagon", th::ngon_desc(5));
  th::add_uv_layer(host_, m, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  uv_loop_lists = {{9}};
  EXPECT_EQ(GetUV(me(m), 0x201), 3);
  ASSERT_EQ(uv_lists.size(), 3u);
  const float firsts[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
  for (int t = 0; t < 3; ++t) {
    ASSERT_EQ(uv_lists[static_cast<std::size_t>(t)].size(), 3u);
    for (int c = 0; c < 3; ++c) {
      const float u = firsts[t][c];
      expect_uv(uv_lists[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)], u, 0,
                static_cast<int>(u));
    }
  }
  // The loop numbers belong to the polygon layout only.
  EXPECT_EQ(uv_loop_lists, (std::vector<std::vector<int>>{{9}}));
}

TEST_F(MeshTest, SetUVNeverWritesTrianglesOverPolygonLoops) {
  th::MeshRecs m = th::make_mesh(host_, "Pentagon", th::ngon_desc(5));
  th::add_uv_layer(host_, m, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  const std::vector<std::byte> before = m.mloopuv.snapshot();
  GetUV(me(m), 1);
  ConsoleCapture capture;
  SetUV(me(m), nullptr);
  EXPECT_EQ(capture.out(),
            "★★★SetUV: the UV lists hold fan triangles, not one list per polygon; nothing written\n");
  EXPECT_TRUE(m.mloopuv.unchanged_except(before));

  // Lists given by the caller replace the triangles and are written.
  UVLists given = {{MLoopUV{{5, 6}, 7}}};
  SetUV(me(m), &given);
  expect_uv(uv_record(m, 0), 5, 6, 7);
  expect_uv(uv_record(m, 1), 0, 0, 0);  // the list was resized to 5 records
  EXPECT_TRUE(m.guards_intact());
}

TEST_F(MeshTest, SetUVWritesOnlyPolygonsThatHaveAList) {
  th::MeshRecs m = th::make_mesh(host_, "Strip", th::strip_desc(3));
  th::add_uv_layer(host_, m, {}, 50);
  const std::vector<std::byte> before = m.mloopuv.snapshot();
  const MLoopUV a{{0.25f, 0.5f}, 1}, b{{0.75f, 1.0f}, 2};
  UVLists one = {{a, b, a, b}};
  SetUV(me(m), &one);
  expect_uv(uv_record(m, 1), 0.75f, 1.0f, 2);
  EXPECT_TRUE(m.mloopuv.unchanged_except(before, {{0, 4 * L::kMLoopUVSize}}));

  // More lists than polygons: the extra ones are not written anywhere.
  UVLists five(5, std::vector<MLoopUV>(4, b));
  SetUV(me(m), &five);
  for (int l = 0; l < m.totloop; ++l) expect_uv(uv_record(m, l), 0.75f, 1.0f, 2);
  EXPECT_TRUE(m.guards_intact());
}

TEST_F(MeshTest, UVsCopyBetweenMeshesOfOneTopology) {
  th::MeshRecs a = th::make_mesh(host_, "A", th::grid_desc(2, 1));
  th::MeshRecs b = th::make_mesh(host_, "B", th::grid_desc(2, 1));
  th::add_uv_layer(host_, a, {}, 10);
  th::add_uv_layer(host_, b, std::vector<th::Uv>(8, th::Uv{9, 9}));
  GetUV(me(a), 0);
  uv_lists[1].pop_back();  // a short list gets a zero record at its end
  SetUV(me(b), nullptr);
  for (int l = 0; l < 7; ++l) {
    const MLoopUV want = uv_record(a, l);
    expect_uv(uv_record(b, l), want.uv[0], want.uv[1], want.flag);
  }
  expect_uv(uv_record(b, 7), 0, 0, 0);
}

TEST_F(MeshTest, MeshWithoutUVLoops) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1));
  uv_lists = {{MLoopUV{{1, 1}, 1}}};
  EXPECT_EQ(GetUV(me(m), 0), 0);
  EXPECT_TRUE(uv_lists.empty());
  UVLists given = {{MLoopUV{{1, 1}, 1}}};
  SetUV(me(m), &given);  // nowhere to write
  EXPECT_EQ(m.mesh.get_ptr(L::kMesh_mloopuv), nullptr);
}

}  // namespace
}  // namespace mesh_test
