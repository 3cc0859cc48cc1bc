// The 2.80 release and beta files: mesh data by counts, relinked pointers,
// Main's lists in file order, ID lookups and the context record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/blend/test_blend_data.h"

namespace {

namespace ml = blend::main_layout;
using blend::read_field;
using blend::read_pointer;
using blend::read_text;

// EXPECT_NE is used because a fatal ASSERT can't return from a function that has a value to give
// back. The caller receives null on failure and must check for it.
std::unique_ptr<blend::BlendFile> open_data(const char* file) {
  std::string error;
  auto bf = blend::BlendFile::open(blend_test::data_path(file), error);
  EXPECT_NE(bf, nullptr) << error;
  return bf;
}

// The result keeps the two-letter code in front, as in "OBPlane". A null ID gives a readable text,
// so this can be used in failure messages.
std::string id_name(const void* id) { return id ? read_text(id, ml::kID_name, ml::kID_name_size) : "(null)"; }

// The names along a ListBase of IDs, checking prev links and last on the way.
std::vector<std::string> id_list(const void* main, std::size_t list) {
  std::vector<std::string> names;
  const void* prev = nullptr;
  // The walk stops at 1000 names, so a chain that loops back on itself ends in a failed comparison
  // and not in a hang.
  for (void* id = read_pointer(main, list + ml::kListBase_first); id != nullptr && names.size() < 1000;
       id = read_pointer(id, ml::kID_next)) {
    // prev trails one step behind id, so the first ID must have a null prev and each later one
    // must point back to the ID just visited.
    EXPECT_EQ(read_pointer(id, ml::kID_prev), prev) << id_name(id);
    names.push_back(id_name(id));
    prev = id;
  }
  // On an empty list prev is still null, so last must be null along with first.
  EXPECT_EQ(read_pointer(main, list + ml::kListBase_last), prev);
  return names;
}

// Base for the tests that open one file. A test calls open() first, then uses off() to turn field
// names into offsets for read_field and read_pointer.
class BlendFileTest : public testing::Test {
 protected:
  // Returns void because ASSERT_NE leaves the function with a plain return.
  void open(const char* file) {
    bf_ = open_data(file);
    ASSERT_NE(bf_, nullptr);
  }
  // Looks the offset up in the layout of the opened file, which the tests also use to read
  // converted blocks. A missing field is recorded as a failure and gives 0, so the test carries on
  // to its other checks.
  std::size_t off(const char* struct_name, const char* field) const {
    auto o = bf_->layout().field_offset(struct_name, field);
    EXPECT_TRUE(o) << struct_name << "." << field;
    return o.value_or(0);
  }
  // Owns the opened file. gtest builds a new fixture for each test, so no file or context
  // selection carries over from one to the next.
  std::unique_ptr<blend::BlendFile> bf_;
};

// ---- mesh data by counts (all three files) ----------------------------------------------

struct MeshCase {
  std::string description;
  const char* file;
  // The full ID name with its code, as find_id expects.
  const char* mesh;
  int totvert, totedge, totpoly, totloop;
  int deform_verts = 0;  // MDeformVert records (0: no vertex groups)
};
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.description; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from BlendFileTest.
class MeshCountTest : public BlendFileTest, public testing::WithParamInterface<MeshCase> {};

TEST_P(MeshCountTest, CountsMatchTheirArrays) {
  const MeshCase& c = GetParam();
  BLEND_SKIP_WITHOUT(c.file);
  open(c.file);
  void* me = bf_->find_id(c.mesh);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(read_field<int>(me, off("Mesh", "totvert")), c.totvert);
  EXPECT_EQ(read_field<int>(me, off("Mesh", "totedge")), c.totedge);
  EXPECT_EQ(read_field<int>(me, off("Mesh", "totpoly")), c.totpoly);
  EXPECT_EQ(read_field<int>(me, off("Mesh", "totloop")), c.totloop);
  // Each array is a whole block of records of the release size.
  const std::pair<const char*, std::pair<int, std::size_t>> arrays[] = {{"mvert", {c.totvert, 20}},
                                                                        {"medge", {c.totedge, 12}},
                                                                        {"mpoly", {c.totpoly, 12}},
                                                                        {"mloop", {c.totloop, 8}},
                                                                        {"dvert", {c.deform_verts, 16}}};
  for (const auto& [field, count_size] : arrays) {
    SCOPED_TRACE(field);
    void* p = read_pointer(me, off("Mesh", field));
    // A count of 0 demands a null pointer, not an empty block: the release cube has no vertex
    // groups, so its dvert must be null.
    if (count_size.first == 0) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    const blend::Block* b = bf_->block_of(p);
    ASSERT_NE(b, nullptr);
    // block_of also accepts addresses inside a block, so this shows that the array starts where
    // the block does.
    EXPECT_EQ(b->data, p);
    EXPECT_EQ(b->count, count_size.first);
    // The size leaves out alignment padding: the cube's mpoly is 6 x 12 = 72 bytes, though its
    // storage runs on to the next multiple of 16.
    EXPECT_EQ(b->size, static_cast<std::size_t>(count_size.first) * count_size.second);
  }
}

// The counts can be cross-checked: the plane is a grid of 9 x 9 = 81 vertices, with 2 x 9 x 8 =
// 144 edges, 8 x 8 = 64 faces and 64 x 4 = 256 face corners.
INSTANTIATE_TEST_SUITE_P(
    Blend, MeshCountTest,
    testing::Values(MeshCase{"ReleaseCube", blend_test::kReleaseFile, "MECube", 8, 12, 6, 24},
                    MeshCase{"ReleasePlane", blend_test::kReleaseFile, "MEPlane", 81, 144, 64, 256},
                    MeshCase{"ReleaseSphere", blend_test::kReleaseFile, "MESphere", 482, 992, 512, 1984, 482},
                    MeshCase{"BetaSuzanne", blend_test::kBetaFile, "MESuzanne.002", 507, 1005, 500, 1968, 507},
                    MeshCase{"AlphaSuzanne", blend_test::kAlphaFile, "MESuzanne", 507, 1005, 500, 1968, 507},
                    MeshCase{"AlphaSuzanne001", blend_test::kAlphaFile, "MESuzanne.001", 507, 1005, 500, 1968, 507}),
    [](const auto& info) { return info.param.description; });

// ---- every pointer relinked, and the context (all three files) --------------------------------

class AllFilesTest : public BlendFileTest, public testing::WithParamInterface<const char*> {};

TEST_P(AllFilesTest, EveryPointerIsNullOrInsideABlock) {
  BLEND_SKIP_WITHOUT(GetParam());
  open(GetParam());
  const blend::Sdna& layout = bf_->layout();
  // Counts the non-null pointers seen. Without the check at the end, a loader that set every
  // pointer to null would pass.
  std::size_t relinked = 0;
  for (const blend::Block& b : bf_->blocks()) {
    if (b.data == nullptr) continue;
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.data) % 16, 0u) << b.code;
    // The bytes from the end of the data up to the next multiple of 16 must exist and be zero. For
    // a block of 1416 bytes these are bytes 1416 to 1423; a size that is already a multiple of 16
    // has none.
    for (std::size_t i = b.size; i % 16 != 0; ++i) ASSERT_EQ(b.data[i], std::byte{0}) << b.code << " padding";
    // A negative index means that no struct describes the data, so there are no pointer slots to
    // look up, and the cast below would turn it into a huge index.
    if (b.struct_index < 0) continue;
    auto si = static_cast<std::size_t>(b.struct_index);
    for (int k = 0; k < b.count; ++k) {
      // This covers the pointers held directly in the records. Pointers stored in an array that a
      // slot leads to aren't followed here; MaterialPointerArrayRelinked looks at such an array.
      for (const blend::SdnaPointerSlot& s : layout.pointer_slots(si)) {
        // Record k starts k struct sizes into the block. In a block of two 16-byte ListBase
        // records, the second one's last pointer is at 16 + 8 = 24.
        void* p = read_pointer(b.data, static_cast<std::size_t>(k) * layout.struct_at(si).size + s.offset);
        if (p == nullptr) continue;
        ++relinked;
        ASSERT_NE(bf_->block_of(p), nullptr) << b.struct_name << " record " << k << " slot at " << s.offset;
      }
    }
  }
  EXPECT_GT(relinked, 1000u);
}

// The window chain holds in the converted layouts too (the alpha's wmWindow
// differs from the release's).
TEST_P(AllFilesTest, ContextReachesAScreen) {
  BLEND_SKIP_WITHOUT(GetParam());
  open(GetParam());
  void* ctx = bf_->context();
  ASSERT_NE(ctx, nullptr) << bf_->context_error();
  void* screen = read_pointer(ctx, ml::kContext_wm_screen);
  ASSERT_NE(bf_->block_of(screen), nullptr);
  // Screens go by two codes: the block is marked "SN", while the ID's own name starts with "SR".
  EXPECT_EQ(bf_->block_of(screen)->code, "SN");
  EXPECT_EQ(id_name(screen).substr(0, 2), "SR");
  EXPECT_EQ(read_pointer(ctx, ml::kContext_data_scene), bf_->find_id("SCScene"));
  EXPECT_EQ(read_pointer(ctx, ml::kContext_data_main), bf_->main());
  // Space type 1 is the 3D view, so each of the three files must offer such an area on its screen.
  EXPECT_TRUE(bf_->context_select_area(1));
}

INSTANTIATE_TEST_SUITE_P(Blend, AllFilesTest,
                         testing::Values(blend_test::kReleaseFile, blend_test::kBetaFile, blend_test::kAlphaFile),
                         [](const auto& info) {
                           // The parameter is a C string; as a std::string it is compared by
                           // content and not by address. The file names can't serve as test names
                           // themselves, since they contain dots and hyphens.
                           std::string f = info.param;
                           return f == blend_test::kReleaseFile ? std::string("Release")
                                  : f == blend_test::kBetaFile  ? std::string("Beta")
                                                                : std::string("Alpha");
                         });

// ---- the release file ----------------------------------------------------------------------

class BlendReleaseFileTest : public BlendFileTest {
 protected:
  // A skip or a fatal failure in SetUp keeps gtest from running the test body, so the bodies below
  // can use bf_ without checking it for null.
  void SetUp() override {
    BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
    open(blend_test::kReleaseFile);
  }
};

TEST_F(BlendReleaseFileTest, HeaderAndLayout) {
  EXPECT_EQ(bf_->version(), 280);
  EXPECT_EQ(bf_->subversion(), 75);
  EXPECT_FALSE(bf_->was_gzip());
  // The reference file is read as it is: nothing converted or dropped.
  for (const blend::Block& b : bf_->blocks()) {
    // Compare BetaShapeKeys, where the mesh block must be of kind converted.
    EXPECT_TRUE(b.kind == blend::Block::Kind::raw || b.kind == blend::Block::Kind::same) << b.code;
  }
}

TEST_F(BlendReleaseFileTest, PlaneObjectDataAndVertexGrid) {
  void* ob = bf_->find_id("OBPlane");
  void* me = bf_->find_id("MEPlane");
  ASSERT_NE(ob, nullptr);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(read_field<short>(ob, off("Object", "type")), 1);
  EXPECT_EQ(read_pointer(ob, off("Object", "data")), me);
  // 81 vertices of 20 bytes on a 9 x 9 grid, spacing 0.25 over [-1, 1], z = 0.
  const auto* mvert = static_cast<const std::byte*>(read_pointer(me, off("Mesh", "mvert")));
  ASSERT_NE(mvert, nullptr);
  // Must stop the test on failure, because the loop below reads all 1620 bytes by plain pointer
  // arithmetic.
  ASSERT_EQ(bf_->block_of(mvert)->size, 81u * 20u);
  constexpr float kTolerance = 1e-5f;  // the file's coordinates carry float rounding
  std::set<std::pair<int, int>> cells;
  for (int i = 0; i < 81; ++i) {
    SCOPED_TRACE(i);
    float co[3];
    // The position is the first 12 bytes of each 20-byte record. Copying it out avoids reading
    // floats through a byte pointer.
    std::memcpy(co, mvert + i * 20, sizeof co);
    // Maps [-1, 1] to the grid columns 0 to 8: x = -0.75 gives (0.25) x 4 = 1, and the check below
    // turns 1 back into 0.25 - 1 = -0.75. Rounding to the nearest whole number absorbs small
    // errors in the stored value.
    int gx = static_cast<int>(std::lround((co[0] + 1.0f) * 4.0f));
    int gy = static_cast<int>(std::lround((co[1] + 1.0f) * 4.0f));
    EXPECT_NEAR(co[0], gx * 0.25f - 1.0f, kTolerance);
    EXPECT_NEAR(co[1], gy * 0.25f - 1.0f, kTolerance);
    EXPECT_NEAR(co[2], 0.0f, kTolerance);
    EXPECT_TRUE(gx >= 0 && gx <= 8 && gy >= 0 && gy <= 8);
    cells.insert({gx, gy});
  }
  // The set drops duplicates, so 81 different cells from 81 vertices, all within the 9 x 9 range,
  // mean that each grid point is used exactly once.
  EXPECT_EQ(cells.size(), 81u);
}

TEST_F(BlendReleaseFileTest, MaterialPointerArrayRelinked) {
  void* me = bf_->find_id("MECube");
  ASSERT_NE(me, nullptr);
  // The field is a short in the record, so it has to be read as one and then widened.
  int totcol = read_field<short>(me, off("Mesh", "totcol"));
  ASSERT_GE(totcol, 1);
  auto* mat = static_cast<void**>(read_pointer(me, off("Mesh", "mat")));
  ASSERT_NE(mat, nullptr);
  for (int i = 0; i < totcol; ++i) {
    // mat leads to an array of 8-byte pointers, so entry 1 is at byte 8. These entries need
    // relinking in their own right, apart from the mat field that points to them.
    void* ma = read_pointer(mat, static_cast<std::size_t>(i) * 8);
    ASSERT_NE(ma, nullptr);
    const blend::Block* b = bf_->block_of(ma);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->code, "MA");
    EXPECT_EQ(b->data, ma);
  }
}

TEST_F(BlendReleaseFileTest, MainListsInFileOrder) {
  void* main = bf_->main();
  ASSERT_NE(main, nullptr);
  using Names = std::vector<std::string>;
  // id_list checks the prev and last links as it collects the names, so each line here tests the
  // whole chain as well as its order.
  EXPECT_EQ(id_list(main, ml::kMain_scenes), Names({"SCScene"}));
  EXPECT_EQ(id_list(main, ml::kMain_objects), Names({"OBCamera", "OBCube", "OBLight", "OBPlane", "OBSphere"}));
  EXPECT_EQ(id_list(main, ml::kMain_meshes), Names({"MECube", "MEPlane", "MESphere"}));
  EXPECT_EQ(id_list(main, ml::kMain_images), Names({"IMMaterial.002 Base Color", "IMRender Result"}));
  EXPECT_EQ(id_list(main, ml::kMain_materials), Names({"MAMaterial", "MAMaterial.001", "MAMaterial.002"}));
  // The file has no curves: first and last must both be null.
  EXPECT_EQ(id_list(main, ml::kMain_curves), Names());
  EXPECT_EQ(id_list(main, ml::kMain_screens).size(), 15u);
  EXPECT_EQ(id_list(main, ml::kMain_brushes).size(), 43u);
  // Main's name holds the path the file was opened with.
  EXPECT_EQ(read_text(main, ml::kMain_name, ml::kMain_name_size), blend_test::data_path(blend_test::kReleaseFile));
  EXPECT_EQ(read_field<std::int16_t>(main, ml::kMain_versionfile), 280);
  EXPECT_EQ(read_field<std::int16_t>(main, ml::kMain_subversionfile), 75);
  EXPECT_EQ(read_text(main, ml::kMain_build_hash, ml::kMain_build_hash_size), "f6cb5f54494e");
}

TEST_F(BlendReleaseFileTest, IdLookups) {
  EXPECT_EQ(bf_->find_id("OBNoSuchObject"), nullptr);
  EXPECT_EQ(bf_->find_id("Plane"), nullptr);  // the whole name, code included
  std::vector<void*> screens = bf_->ids("SR");
  EXPECT_EQ(screens.size(), 15u);
  // Either code of the screens must give the same IDs in the same order.
  EXPECT_EQ(screens, bf_->ids("SN"));
  for (void* s : screens) EXPECT_EQ(id_name(s).substr(0, 2), "SR");
  ASSERT_FALSE(screens.empty());
  // Goes the full circle from pointer to name and back to the same pointer.
  EXPECT_EQ(bf_->find_id(id_name(screens.front())), screens.front());
  EXPECT_EQ(bf_->ids("WS").size(), 10u);
  // An unknown code gives an empty list, not an error.
  EXPECT_TRUE(bf_->ids("ZZ").empty());
}

TEST_F(BlendReleaseFileTest, AddressLookups) {
  void* ob = bf_->find_id("OBPlane");
  const blend::Block* b = bf_->block_of(ob);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->code, "OB");
  EXPECT_EQ(b->struct_name, "Object");
  EXPECT_EQ(b->size, 1416u);
  // Byte 1415 is the last of the 1416, so it still belongs to the block.
  EXPECT_EQ(bf_->block_of(static_cast<std::byte*>(ob) + 1415), b);
  EXPECT_EQ(bf_->block_by_old_address(b->old_address), b);
  // Old addresses are matched by range too: 700 bytes in is still inside the object.
  EXPECT_EQ(bf_->block_by_old_address(b->old_address + 700), b);
  // 0 is the null pointer in a file, so it must not lead to a block.
  EXPECT_EQ(bf_->block_by_old_address(0), nullptr);
  int local = 0;
  // An address outside the file's blocks, here on the stack, must give null.
  EXPECT_EQ(bf_->block_of(&local), nullptr);
}

TEST_F(BlendReleaseFileTest, ContextFromTheFirstWindow) {
  void* ctx = bf_->context();
  ASSERT_NE(ctx, nullptr) << bf_->context_error();
  // at() throws on an empty list, which gtest reports as a failure, where [] would be undefined.
  void* wm = bf_->ids("WM").at(0);
  EXPECT_EQ(read_pointer(ctx, ml::kContext_wm_manager), wm);
  void* window = read_pointer(ctx, ml::kContext_wm_window);
  // windows is a ListBase, whose first pointer is at offset 0, so reading at the field's own
  // offset gives the first window.
  EXPECT_EQ(window, read_pointer(wm, off("wmWindowManager", "windows")));
  ASSERT_NE(bf_->block_of(window), nullptr);
  EXPECT_EQ(bf_->block_of(window)->struct_name, "wmWindow");
  void* screen = read_pointer(ctx, ml::kContext_wm_screen);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(bf_->block_of(screen)->code, "SN");
  EXPECT_EQ(id_name(screen), "SRLayout");
  void* workspace = read_pointer(ctx, ml::kContext_wm_workspace);
  ASSERT_NE(workspace, nullptr);
  EXPECT_EQ(bf_->block_of(workspace)->code, "WS");
  EXPECT_EQ(read_pointer(ctx, ml::kContext_data_main), bf_->main());
  EXPECT_EQ(read_pointer(ctx, ml::kContext_data_scene), bf_->find_id("SCScene"));
  // A new context has no area until context_select_area picks one.
  EXPECT_EQ(read_pointer(ctx, ml::kContext_wm_area), nullptr);

  // A 3D view area (space type 1) with its main region (type 0) and view data.
  ASSERT_TRUE(bf_->context_select_area(1));
  void* area = read_pointer(ctx, ml::kContext_wm_area);
  void* region = read_pointer(ctx, ml::kContext_wm_region);
  ASSERT_NE(area, nullptr);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(read_field<char>(area, off("ScrArea", "spacetype")), 1);
  EXPECT_EQ(read_field<short>(region, off("ARegion", "regiontype")), 0);
  void* rv3d = read_pointer(region, off("ARegion", "regiondata"));
  ASSERT_NE(rv3d, nullptr);
  EXPECT_EQ(bf_->block_of(rv3d)->struct_name, "RegionView3D");
  // A space type that isn't on the screen is refused, and the area chosen before must stay in
  // place, as the next line checks.
  EXPECT_FALSE(bf_->context_select_area(99));
  EXPECT_EQ(read_pointer(ctx, ml::kContext_wm_area), area);
}

// ---- the beta file: shape keys -------------------------------------------------------------

TEST_F(BlendFileTest, BetaShapeKeys) {
  // Uses the base fixture, because BlendReleaseFileTest would open the release file in its SetUp.
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  open(blend_test::kBetaFile);
  EXPECT_EQ(bf_->subversion(), 68);
  void* ob = bf_->find_id("OBSuzanne");
  void* me = bf_->find_id("MESuzanne.002");
  void* key = bf_->find_id("KEKey.002");
  ASSERT_TRUE(ob && me && key);
  // The beta's ID differs from the release: its blocks were converted.
  EXPECT_EQ(bf_->block_of(me)->kind, blend::Block::Kind::converted);
  EXPECT_EQ(read_pointer(ob, off("Object", "data")), me);
  EXPECT_EQ(read_field<short>(ob, off("Object", "shapenr")), 2);
  EXPECT_EQ(read_pointer(me, off("Mesh", "key")), key);
  std::vector<std::string> names;
  void* first = read_pointer(key, off("Key", "block"));
  // The limit of 10 ends the walk if the chain loops; the comparison of names then fails.
  for (void* kb = first; kb != nullptr && names.size() < 10; kb = read_pointer(kb, off("KeyBlock", "next"))) {
    SCOPED_TRACE(names.size());
    names.push_back(read_text(kb, off("KeyBlock", "name"), 64));
    // A shape key holds one element for each vertex, and this mesh has 507.
    EXPECT_EQ(read_field<int>(kb, off("KeyBlock", "totelem")), 507);
    void* data = read_pointer(kb, off("KeyBlock", "data"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(bf_->block_of(data)->data, data);
    // Each element is a position of three 4-byte floats: 507 x 12 = 6084 bytes.
    EXPECT_EQ(bf_->block_of(data)->size, 507u * 12u);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Basis", "Key 1"}));
  // The reference key must be the very block that heads the chain, "Basis", so both pointers have
  // to be relinked to the same address.
  EXPECT_EQ(read_pointer(key, off("Key", "refkey")), first);
  using Names = std::vector<std::string>;
  // Main's lists must also be linked properly when the IDs in them were converted.
  EXPECT_EQ(id_list(bf_->main(), ml::kMain_shapekeys), Names({"KEKey.002"}));
  EXPECT_EQ(id_list(bf_->main(), ml::kMain_armatures), Names({"ARArmature"}));
  EXPECT_EQ(id_list(bf_->main(), ml::kMain_objects), Names({"OBArmature", "OBSuzanne"}));
}

}  // namespace
