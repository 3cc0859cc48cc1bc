// The position rule: shape-key block lookup, reading and writing positions
// through the active shape key or MVert.co, short shape keys, meshes
// without data or vertex array, world space, and the position source the
// path code addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "tests/mesh/mesh_fixture.h"
#include "tests/support/capture.h"
#include "tests/win/code_pages.h"

namespace mesh_test {
namespace {

using test_support::ConsoleCapture;

// [SECTION] Shape-key blocks

// A mesh of one quad with three shape keys (basis, "A", "B").
struct KeyedMesh {
  th::MeshDesc desc = th::grid_desc(1, 1);
  th::MeshRecs mesh;
  th::Rec ob;
};

// Block b lies 10 * b above the mesh, so a z of 0, 10 or 20 tells which block was read. Block 0
// equals MVert.co. The shape number counts from 1: number 2 selects block 1.
KeyedMesh make_keyed_mesh(th::Host& host, short shapenr, int blocks = 3) {
  KeyedMesh k;
  k.mesh = th::make_mesh(host, "Quad", k.desc);
  for (int b = 0; b < blocks; ++b) {
    th::add_shape_key(host, k.mesh, th::moved_positions(k.desc, {0, 0, 10.0f * static_cast<float>(b)}));
  }
  k.ob = th::make_mesh_object(host, "Quad", k.mesh, shapenr);
  return k;
}

// An empty printed text is checked too: such a case must leave the console silent.
struct BlockCase {
  const char* name;
  short type;     // of the object
  bool with_key;  // the data has a Key of three blocks
  int index;
  int expected;  // block number, -2 the refkey, -1 NULL
  const char* printed = "";
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class ShapeKeyBlock : public MeshTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ShapeKeyBlock, FollowsTheIndexRules) {
  const BlockCase& c = GetParam();
  // The key is assembled by hand so that its reference key can be a record outside the block list.
  th::Rec key = host_.make_id(L::kKeySize, "KE", "Key");
  key.clear_list(L::kKey_block);
  th::Rec blocks[3];
  for (th::Rec& b : blocks) {
    b = host_.alloc(L::kKeyBlockSize);
    th::Host::list_append(key, L::kKey_block, b);
  }
  // The reference key is a block of its own, to tell -2 from index 0.
  th::Rec refkey = host_.alloc(L::kKeyBlockSize);
  key.set_ptr(L::kKey_refkey, refkey);

  th::Rec data;
  // A curve and a mesh hold their key pointer at different offsets, so the lookup has to go by the
  // object's type before it reads one.
  if (c.type == L::kOB_CURVE) {
    data = host_.make_id(L::kCurveSize, "CU", "Curve");
    data.clear_list(L::kCurve_nurb);
    data.set_ptr(L::kCurve_key, c.with_key ? key : th::Rec{});
  } else {
    data = th::make_mesh(host_, "Quad", th::grid_desc(1, 1)).mesh;
    data.set_ptr(L::kMesh_key, c.with_key ? key : th::Rec{});
  }
  th::Rec obj = th::make_mesh_object(host_, "Ob", data);
  // Overrides the type after the object is made. The surface cases therefore carry mesh data with
  // a valid key and still get NULL: the type decides, not the data.
  obj.set<short>(L::kObject_type, c.type);

  ConsoleCapture capture;
  KeyBlock* got = ob_shape_key_block(ob(obj), &c.index);
  // Turns the expected code into an address; comparing addresses shows that the very block was
  // returned and not one with equal content.
  const void* want = c.expected == -1   ? nullptr
                     : c.expected == -2 ? refkey.addr()
                                        : blocks[c.expected].addr();
  EXPECT_EQ(static_cast<const void*>(got), want);
  EXPECT_EQ(capture.out(), c.printed);
}

// Three blocks make 2 the last valid index, and 3 already gives NULL. Only -2 has a meaning among
// the negative indices. For an unsupported type, index -1 returns before the message is printed,
// while index 0 prints the type number.
INSTANTIATE_TEST_SUITE_P(
    MeshAccess, ShapeKeyBlock,
    ::testing::Values(BlockCase{"RefKey", L::kOB_MESH, true, -2, -2},
                      BlockCase{"First", L::kOB_MESH, true, 0, 0}, BlockCase{"Last", L::kOB_MESH, true, 2, 2},
                      BlockCase{"IndexEqualToCount", L::kOB_MESH, true, 3, -1},
                      BlockCase{"MinusOne", L::kOB_MESH, true, -1, -1},
                      BlockCase{"OtherNegative", L::kOB_MESH, true, -3, -1},
                      BlockCase{"NoKey", L::kOB_MESH, false, 0, -1},
                      BlockCase{"NoKeyRefKey", L::kOB_MESH, false, -2, -1},
                      BlockCase{"CurveBlock", L::kOB_CURVE, true, 1, 1},
                      BlockCase{"CurveRefKey", L::kOB_CURVE, true, -2, -2},
                      BlockCase{"OtherTypePrints", L::kOB_SURF, true, 0, -1, "error type   3 \n"},
                      BlockCase{"OtherTypeMinusOneSilent", L::kOB_SURF, true, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Both cases must return before the key is looked up: one has no object to read a type from, the
// other no data to read a key from.
TEST_F(MeshTest, ShapeKeyBlockOfNoObjectOrNoDataIsNull) {
  const int zero = 0;
  EXPECT_EQ(ob_shape_key_block(nullptr, &zero), nullptr);
  th::Rec empty = th::make_mesh_object(host_, "Empty", th::Rec{});
  EXPECT_EQ(ob_shape_key_block(ob(empty), &zero), nullptr);
}

// [SECTION] Reading and writing by the position rule

TEST_F(MeshTest, ShapeNumberTwoReadsAndWritesTheSecondBlock) {
  KeyedMesh k = make_keyed_mesh(host_, 2);
  float out[12];
  mv_Lf3(ob(k.ob), 0, out);
  for (int i = 0; i < 4; ++i) expect_co(out + 3 * i, k.mesh.key_co(1, i));
  // A fixed number beside the comparison with the record: z = 10 belongs to block 1 only.
  EXPECT_NEAR(out[2], 10.0f, kTol);

  const std::vector<std::byte> mvert_before = k.mesh.mvert.snapshot();
  const std::vector<std::byte> block0 = k.mesh.key_data[0].snapshot();
  const std::vector<std::byte> block2 = k.mesh.key_data[2].snapshot();
  const float co[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The write has to follow the same rule as the read. Only block 1 may change, so MVert.co and
  // the neighbouring blocks are compared byte for byte.
  Lf3_oCo(co, ob(k.ob));
  for (int i = 0; i < 4; ++i) expect_co(k.mesh.key_co(1, i), {co[3 * i], co[3 * i + 1], co[3 * i + 2]});
  EXPECT_TRUE(k.mesh.mvert.unchanged_except(mvert_before));
  EXPECT_TRUE(k.mesh.key_data[0].unchanged_except(block0));
  EXPECT_TRUE(k.mesh.key_data[2].unchanged_except(block2));
  EXPECT_TRUE(k.mesh.guards_intact());
}

// Number 0 means no shape key. Number 4 would be block 3 of blocks 0 to 2, so it falls back in the
// same way instead of taking the last block.
TEST_F(MeshTest, ShapeNumberZeroOrPastTheBlocksUsesMVert) {
  for (short shapenr : {0, 4}) {
    SCOPED_TRACE(shapenr);
    KeyedMesh k = make_keyed_mesh(host_, shapenr);
    float out[12];
    mv_Lf3(ob(k.ob), 0, out);
    // The blocks above the basis lie at z = 10 and 20, so the mesh's own z of 0 rules them out.
    for (int i = 0; i < 4; ++i) expect_co(out + 3 * i, k.desc.verts[static_cast<std::size_t>(i)]);

    host_.set_fill(std::byte{0x5A});
    const std::vector<std::byte> mvert_before = k.mesh.mvert.snapshot();
    const float co[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Lf3_oCo(co, ob(k.ob));
    for (int i = 0; i < 4; ++i) expect_co(k.mesh.co(i), {co[3 * i], co[3 * i + 1], co[3 * i + 2]});
    // Only co of each MVert: flag and the rest of the record as they were.
    EXPECT_TRUE(
        th::elements_unchanged_except(k.mesh.mvert, mvert_before, L::kMVertSize, {{L::kMVert_co, 12}}));
    host_.set_fill(std::byte{0});
  }
}

TEST_F(MeshTest, WorldSpaceMapsEveryPointByObmat) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1, 2.0f));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  // Rows: x -> (0, 1, 0), y -> (-2, 0, 0), z -> (0, 0, 3), translation (1, 2, 3).
  th::set_obmat(obj, {0, 1, 0, 0, -2, 0, 0, 0, 0, 0, 3, 0, 1, 2, 3, 1});
  // Moves vertex 2 off the plane z = 0; otherwise the z row of the matrix would have no effect on
  // the result.
  m.vert(2).set_floats(L::kMVert_co, std::array<float, 3>{2, 2, 1}.data(), 3);
  float out[12];
  // 0x101 has the low byte 1 and counts as true. The point (2, 2, 1) becomes x = 2 * -2 + 1 = -3,
  // y = 2 * 1 + 2 = 4 and z = 1 * 3 + 3 = 6.
  mv_Lf3(ob(obj), 0x100 | 1, out);
  expect_co(out + 6, {2 * 0 + 2 * -2 + 1, 2 * 1 + 2, 1 * 3 + 3});
  // Only the low byte counts: 0x100 is false.
  mv_Lf3(ob(obj), 0x100, out);
  expect_co(out + 6, {2, 2, 1});

  // The vector form must give the same world position as the float array form.
  std::vector<卍Vector> world = ob_vertex_positions(ob(obj), true);
  ASSERT_EQ(world.size(), 4u);
  expect_vec(world[2], {-3, 4, 6});
}

// n is the number of points asked for, written the number the call must report and store.
struct SafeCase {
  const char* name;
  int n;
  int written;
};
void PrintTo(const SafeCase& c, std::ostream* os) { *os << c.name; }

class WriteSafe : public MeshTest, public ::testing::WithParamInterface<SafeCase> {};

// The result is n limited to the range 0 to 4: -3 gives 0 and 5 gives 4.
TEST_P(WriteSafe, ClampsToTheVertexCount) {
  const SafeCase& c = GetParam();
  th::MeshDesc desc = th::grid_desc(1, 1);
  th::MeshRecs m = th::make_mesh(host_, "Quad", desc);
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  // More floats than the mesh has vertices: a clamp that failed would write
  // the fifth into the guard.
  std::vector<float> co(15);
  // Values from 100 up cannot be mistaken for the mesh's own coordinates, which are 0 or 1.
  for (std::size_t i = 0; i < co.size(); ++i) co[i] = 100.0f + static_cast<float>(i);
  EXPECT_EQ(Lf3_oCoSafe(co.data(), c.n, ob(obj)), c.written);
  for (int i = 0; i < 4; ++i) {
    // Vertices from the reported count on must still hold their original position.
    const Co want =
        i < c.written ? Co{co[3 * i], co[3 * i + 1], co[3 * i + 2]} : desc.verts[static_cast<std::size_t>(i)];
    expect_co(m.co(i), want);
  }
  EXPECT_TRUE(m.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(MeshAccess, WriteSafe,
                         ::testing::Values(SafeCase{"Zero", 0, 0}, SafeCase{"Negative", -3, 0},
                                           SafeCase{"Some", 2, 2}, SafeCase{"All", 4, 4},
                                           SafeCase{"MoreThanVertices", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Short shape keys

TEST_F(MeshTest, ShortShapeKeyReadsMVertPastItsElements) {
  th::MeshDesc desc = th::grid_desc(1, 1);
  th::MeshRecs m = th::make_mesh(host_, "Quad", desc);
  // The key gets 2 elements for a mesh of 4 vertices, and shape number 1 selects it.
  th::add_shape_key(host_, m, th::moved_positions(desc, {0, 0, 7}, 2));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m, 1);

  float out[12];
  mv_Lf3(ob(obj), 0, out);
  expect_co(out + 0, {0, 0, 7});
  expect_co(out + 3, {1, 0, 7});
  // Past totelem the key's data ends in the guard: these come from MVert.co.
  expect_co(out + 6, desc.verts[2]);
  expect_co(out + 9, desc.verts[3]);

  // The vector form applies the same split: elements 0 and 1 come from the key, the rest from
  // MVert.co.
  std::vector<卍Vector> positions = ob_vertex_positions(ob(obj), false);
  ASSERT_EQ(positions.size(), 4u);
  expect_vec(positions[1], {1, 0, 7});
  expect_vec(positions[3], desc.verts[3]);
}

TEST_F(MeshTest, ShortShapeKeyRefusesWritesPastItsElements) {
  th::MeshDesc desc = th::grid_desc(1, 1);
  th::MeshRecs m = th::make_mesh(host_, "Quad", desc);
  th::add_shape_key(host_, m, th::moved_positions(desc, {0, 0, 7}, 3));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m, 1);
  const std::vector<std::byte> mvert_before = m.mvert.snapshot();

  const float co[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ConsoleCapture capture;
  // The reported count is what the key can take, 3, not the 4 points asked for.
  EXPECT_EQ(Lf3_oCoSafe(co, 4, ob(obj)), 3);
  // This call returns no count, so the printed line is its only sign of the point left out. Each
  // of the two calls prints its own.
  Lf3_oCo(co, ob(obj));
  EXPECT_EQ(capture.out(),
            "★★shape key holds 3 of 4 vertices: the other 1 are not written\n"
            "★★shape key holds 3 of 4 vertices: the other 1 are not written\n");
  for (int i = 0; i < 3; ++i) expect_co(m.key_co(0, i), {co[3 * i], co[3 * i + 1], co[3 * i + 2]});
  EXPECT_TRUE(m.guards_intact());
  // The basis is not moved in place of the missing key element.
  EXPECT_TRUE(m.mvert.unchanged_except(mvert_before));
}

TEST_F(MeshTest, ShapeKeyWithoutDataFallsBackForReadsAndTakesNoWrites) {
  th::MeshDesc desc = th::grid_desc(1, 1);
  th::MeshRecs m = th::make_mesh(host_, "Quad", desc);
  th::Rec block = th::add_shape_key(host_, m, {});
  block.set<int>(L::kKeyBlock_totelem, 4);  // claims elements, has no data
  th::Rec obj = th::make_mesh_object(host_, "Quad", m, 1);
  float out[12];
  mv_Lf3(ob(obj), 0, out);
  // Without data no element can come from the key, whatever totelem says, so even the read of a
  // vertex inside the claimed count uses MVert.co.
  expect_co(out + 9, desc.verts[3]);
  ConsoleCapture quiet;
  const float co[12] = {};
  // Reads fall back to the mesh but writes do not: storing into MVert.co would move the basis
  // while another shape is active.
  EXPECT_EQ(Lf3_oCoSafe(co, 4, ob(obj)), 0);
  // Vertex 3 is at (1, 1, 0), so the zeros passed in would be visible here; vertex 0 is at the
  // origin and could not show it.
  expect_co(m.co(3), desc.verts[3]);
}

// [SECTION] Missing data

TEST_F(MeshTest, ObjectWithoutMeshDataHasNothing) {
  // An object without data counts as zero vertices, so the calls neither touch the buffer nor
  // print. This differs from a mesh that has a vertex count but no array.
  th::Rec obj = th::make_mesh_object(host_, "Empty", th::Rec{});
  EXPECT_EQ(iVertNum凸(ob(obj)), 0);
  EXPECT_EQ(iPolyNum凸(ob(obj)), 0);
  EXPECT_EQ(i三角面数(ob(obj)), 0);
  // Room for one point is enough because nothing may be written; the values show it if something
  // is.
  float sentinel[3] = {-1, -1, -1};
  ConsoleCapture capture;
  mv_Lf3(ob(obj), 1, sentinel);
  Lf3_oCo(sentinel, ob(obj));
  EXPECT_EQ(Lf3_oCoSafe(sentinel, 3, ob(obj)), 0);
  EXPECT_TRUE(ob_vertex_positions(ob(obj), false).empty());
  EXPECT_EQ(capture.out(), "");
  expect_co(sentinel, {-1, -1, -1});
}

TEST_F(MeshTest, MeshWithoutVertexArrayReadsZerosAndSaysSo) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1));
  // totvert stays 4, so the mesh claims vertices it has no array for.
  m.mesh.set_ptr(L::kMesh_mvert, nullptr);
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  float out[12];
  // The bytes 0x7F make large non-zero floats, so the zeros found later must have been stored by
  // the read.
  std::memset(out, 0x7F, sizeof(out));
  ConsoleCapture capture;
  mv_Lf3(ob(obj), 0, out);
  // The buffer now holds the zeros of the read and serves as input; the count 0 says that none of
  // them was stored.
  EXPECT_EQ(Lf3_oCoSafe(out, 4, ob(obj)), 0);
  EXPECT_EQ(capture.out(),
            "★★★mesh positions: 4 vertices without a vertex array read as 0\n"
            "★★★mesh positions: 4 vertices without a vertex array not written\n");
  for (float f : out) EXPECT_EQ(f, 0.0f);
}

TEST_F(MeshTest, VertexPositionsOfAnotherTypePrintTheName) {
  struct NameCase {
    const char* utf8;
    std::string printed;  // in the ANSI code page 936
  };
  // The name is stored as UTF-8 and printed in the ANSI code page: three bytes become two in code
  // page 936. An empty name prints as (null).
  const NameCase cases[] = {{"Lamp", "Lamp"}, {"\xe7\x81\xaf", "\xb5\xc6"}, {"", "(null)"}};
  // Sets the code page for the loop, since the expected bytes depend on it and not on the
  // machine's own setting.
  test_win::CodePageScope pages(plat_cp_gbk, plat_cp_gbk);
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    th::Rec obj = host_.make_object(c.utf8, L::kOB_CURVE);
    ConsoleCapture capture;
    EXPECT_TRUE(ob_vertex_positions(ob(obj), false).empty());
    EXPECT_EQ(capture.out(), std::string("!!!!这不是MESH :") + c.printed);
  }
}

// [SECTION] The position source of the path code

TEST_F(MeshTest, PositionSourceAddressesTheMeshOwnCoordinates) {
  // 2 x 1 cells have 3 * 2 = 6 vertices.
  th::MeshDesc desc = th::grid_desc(2, 1);
  th::MeshRecs m = th::make_mesh(host_, "Strip", desc);
  th::Rec plain = th::make_mesh_object(host_, "Plain", m);
  MeshPositionSource s = mesh_position_source(ob(plain));
  EXPECT_EQ(static_cast<void*>(s.base), m.mvert.addr());
  // The stride is the size of a whole MVert. The address of index 5 is base + 100, the start of
  // that record, because co is its first member.
  EXPECT_EQ(s.stride, 20);
  EXPECT_EQ(s.count, 6);
  EXPECT_EQ(s.key_block, nullptr);
  EXPECT_EQ(static_cast<void*>(mesh_position_address(s, 5)), m.vert(5).addr());
  // The valid indices are 0 to count - 1; anything outside gives NULL, so a caller has to check
  // before it reads.
  EXPECT_EQ(mesh_position_address(s, 6), nullptr);
  EXPECT_EQ(mesh_position_address(s, -1), nullptr);

  th::add_shape_key(host_, m, th::moved_positions(desc, {0, 0, 1}));
  // The second key is short on purpose: 4 elements for 6 vertices.
  th::Rec shape = th::add_shape_key(host_, m, th::moved_positions(desc, {0, 0, 2}, 4));
  th::Rec keyed = th::make_mesh_object(host_, "Keyed", m, 2);
  s = mesh_position_source(ob(keyed));
  EXPECT_EQ(static_cast<void*>(s.key_block), shape.addr());
  EXPECT_EQ(static_cast<void*>(s.base), m.key_data[1].addr());
  // Key data is packed as three floats per element, so the stride falls from 20 to 12 and element
  // 3 starts at byte 36.
  EXPECT_EQ(s.stride, 12);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(static_cast<void*>(mesh_position_address(s, 3)), m.key_data[1].p + 36);
  // Index 4 is a vertex of the mesh but lies past the key's elements. The address function returns
  // NULL for it and does not switch to MVert.co as the reads do.
  EXPECT_EQ(mesh_position_address(s, 4), nullptr);
}

// [SECTION] Counts and matrix

TEST_F(MeshTest, CountsAndObjectMatrix) {
  th::MeshRecs m = th::make_mesh(host_, "Grid", th::grid_desc(3, 2));
  th::Rec obj = th::make_mesh_object(host_, "Grid", m);
  // 3 x 2 cells give 4 * 3 = 12 vertices and 6 quads, and each quad makes 2 fan triangles.
  EXPECT_EQ(iVertNum凸(ob(obj)), 12);
  EXPECT_EQ(iPolyNum凸(ob(obj)), 6);
  EXPECT_EQ(i三角面数(ob(obj)), 12);

  std::array<float, 16> mat;
  // Sixteen different values, so a transposed or shifted copy cannot pass. They are exact in a
  // float, which allows the comparison without tolerance.
  for (std::size_t i = 0; i < mat.size(); ++i) mat[i] = static_cast<float>(i) + 0.5f;
  th::set_obmat(obj, mat);
  float out[17];
  // One slot more than the matrix needs, to notice a copy that runs past 16 floats.
  out[16] = -9.0f;
  o_f16(ob(obj), out);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(out[i], mat[i]);
  EXPECT_EQ(out[16], -9.0f);
}

}  // namespace
}  // namespace mesh_test
