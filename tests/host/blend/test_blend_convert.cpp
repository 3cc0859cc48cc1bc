// The gzip-compressed 2.80 alpha file, whose SDNA differs from the release:
// its records come out in the release layout, field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/blend/test_blend_data.h"

namespace {

namespace ml = blend::main_layout;
using blend::read_field;
using blend::read_pointer;
using blend::read_text;

// Gives "(null)" for a null id, so a failed comparison prints that and read_text is not called.
std::string id_name(const void* id) { return id ? read_text(id, ml::kID_name, ml::kID_name_size) : "(null)"; }

// Opens the alpha file anew for each test. A fatal failure in SetUp keeps the test body from
// running, so the tests use bf_ without checking it.
class BlendAlphaFileTest : public testing::Test {
 protected:
  void SetUp() override {
    BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
    std::string error;
    bf_ = blend::BlendFile::open(blend_test::data_path(blend_test::kAlphaFile), error);
    ASSERT_NE(bf_, nullptr) << error;
  }
  // Offsets come from layout(), the layout the records are converted to, and not from the file's
  // own SDNA. An unknown field fails the test but still returns 0, so the test goes on.
  std::size_t off(const char* struct_name, const char* field) const {
    auto o = bf_->layout().field_offset(struct_name, field);
    EXPECT_TRUE(o) << struct_name << "." << field;
    return o.value_or(0);
  }
  std::unique_ptr<blend::BlendFile> bf_;
};

TEST_F(BlendAlphaFileTest, InflatedAndConverted) {
  EXPECT_TRUE(bf_->was_gzip());
  EXPECT_EQ(bf_->subversion(), 37);
  const blend::Block* ob = bf_->block_of(bf_->find_id("OBBezierCurve"));
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(ob->kind, blend::Block::Kind::converted);
  // file_bytes keeps the record as the file stores it while size describes the converted one, so
  // the two differ by 40 bytes here.
  EXPECT_EQ(ob->file_bytes.size(), 1456u);  // the alpha's Object
  EXPECT_EQ(ob->size, 1416u);               // the release's
  const blend::Block* sc = bf_->block_of(bf_->find_id("SCScene"));
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->kind, blend::Block::Kind::converted);
  EXPECT_EQ(sc->size, 6392u);
}

TEST_F(BlendAlphaFileTest, BezierCurveObject) {
  void* ob = bf_->find_id("OBBezierCurve");
  void* cu = bf_->find_id("CUBezierCurve");
  ASSERT_TRUE(ob && cu);
  EXPECT_EQ(off("Object", "type"), 184u);
  EXPECT_EQ(read_field<short>(ob, 184), 2);
  EXPECT_EQ(read_field<short>(ob, off("Object", "shapenr")), 2);
  EXPECT_EQ(read_pointer(ob, off("Object", "data")), cu);  // 336 here, 344 in the file
  void* nurb = read_pointer(cu, off("Curve", "nurb"));
  ASSERT_NE(nurb, nullptr);
  // A null next here, together with the last pointer equal to the first below, shows that the
  // curve has exactly one spline.
  EXPECT_EQ(read_pointer(nurb, off("Nurb", "next")), nullptr);
  EXPECT_EQ(read_pointer(cu, off("Curve", "nurb") + 8), nurb);  // nurb.last
  EXPECT_EQ(read_field<short>(nurb, off("Nurb", "type")), 1);   // Bezier
  EXPECT_EQ(read_field<int>(nurb, off("Nurb", "pntsu")), 2);
  EXPECT_EQ(read_pointer(nurb, off("Nurb", "bp")), nullptr);
  void* bezt = read_pointer(nurb, off("Nurb", "bezt"));
  ASSERT_NE(bezt, nullptr);
  // The count has to agree with pntsu above, and the size is that count times the 72-byte record.
  EXPECT_EQ(bf_->block_of(bezt)->count, 2);
  EXPECT_EQ(bf_->block_of(bezt)->size, 2u * 72u);
  void* key = read_pointer(cu, off("Curve", "key"));
  EXPECT_EQ(id_name(key), "KEKey");
}

TEST_F(BlendAlphaFileTest, SurfaceHasSixteenPoints) {
  void* ob = bf_->find_id("OBSurface");
  void* cu = bf_->find_id("CUSurface");
  ASSERT_TRUE(ob && cu);
  EXPECT_EQ(read_field<short>(ob, off("Object", "type")), 3);
  EXPECT_EQ(read_pointer(ob, off("Object", "data")), cu);
  void* nurb = read_pointer(cu, off("Curve", "nurb"));
  ASSERT_NE(nurb, nullptr);
  EXPECT_EQ(read_field<short>(nurb, off("Nurb", "type")), 4);  // NURBS
  EXPECT_EQ(read_field<int>(nurb, off("Nurb", "pntsu")), 8);
  EXPECT_EQ(read_field<int>(nurb, off("Nurb", "pntsv")), 2);
  void* bp = read_pointer(nurb, off("Nurb", "bp"));
  ASSERT_NE(bp, nullptr);
  const blend::Block* b = bf_->block_of(bp);
  // 8 points in u times 2 in v give the 16 records, stored in one block of 16 * 36 = 576 bytes.
  EXPECT_EQ(b->count, 16);
  EXPECT_EQ(b->size, 16u * 36u);
  // A NURBS circle swept in v: weights (vec[3]) alternate 1 and sqrt(2) / 4.
  for (int i = 0; i < 16; ++i) {
    // Steps by the 36-byte record; 12 skips three 4-byte floats to reach vec[3]. For i = 1 that
    // reads at 48.
    float weight = read_field<float>(bp, static_cast<std::size_t>(i) * 36 + 12);
    EXPECT_NEAR(weight, i % 2 == 0 ? 1.0f : 0.35355339f, 1e-6f) << i;
  }
}

TEST_F(BlendAlphaFileTest, SceneViewLayerAtTheReleaseOffset) {
  void* sc = bf_->find_id("SCScene");
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(off("Scene", "view_layers"), 5200u);
  // The offset was pinned just above, so the literal reads the list's first pointer without going
  // through the lookup.
  void* layer = read_pointer(sc, 5200);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(bf_->block_of(layer)->struct_name, "ViewLayer");
  EXPECT_EQ(read_text(layer, off("ViewLayer", "name"), 64), "RenderLayer");
  // Its bases (40 bytes in the file, 64 here) point at objects.
  int bases = 0;
  // The limit of 100 ends the loop on a list that runs in a circle; the count after the loop then
  // fails instead of the test hanging.
  for (void* base = read_pointer(layer, off("ViewLayer", "object_bases")); base != nullptr && bases < 100;
       base = read_pointer(base, off("Base", "next"))) {
    ++bases;
    // Tests for a multiple because a block may hold several records. A base left at its 40 bytes
    // would leave a remainder.
    EXPECT_EQ(bf_->block_of(base)->size % 64, 0u);
    void* ob = read_pointer(base, off("Base", "object"));
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(bf_->block_of(ob)->code, "OB");
  }
  EXPECT_EQ(bases, 8);
  // A nested struct converted too: RenderData moved by 32 bytes and changed inside.
  EXPECT_EQ(read_field<int>(sc, off("Scene", "r.xsch")), 1920);
  EXPECT_EQ(read_field<int>(sc, off("Scene", "r.ysch")), 1080);
}

// Every plain field that both layouts declare alike holds the file's bytes;
// a pointer holds the new address of the block the file pointed at; a field
// only the release has is zero.
TEST_F(BlendAlphaFileTest, ObjectFieldsCarriedOver) {
  const blend::Sdna& file = bf_->file_sdna();
  const blend::Sdna& ref = bf_->layout();
  const blend::SdnaStruct& rs = ref.struct_at(static_cast<std::size_t>(ref.struct_index("Object")));
  std::vector<void*> objects = bf_->ids("OB");
  ASSERT_EQ(objects.size(), 8u);
  int compared = 0, zeroed = 0;
  for (void* ob : objects) {
    SCOPED_TRACE(id_name(ob));
    const blend::Block* b = bf_->block_of(ob);
    for (const blend::SdnaField& rf : rs.fields) {
      SCOPED_TRACE(rf.name);
      // Looked up by bare name, so a field whose dimensions or pointer depth changed is still
      // found; the comparison of full names below then skips it instead of calling it new.
      auto ff = file.field("Object", rf.base);
      const auto* now = static_cast<const std::byte*>(ob) + rf.offset;
      if (!ff || ff->name != rf.name) {
        if (!ff) {
          for (std::size_t i = 0; i < rf.size; ++i) ASSERT_EQ(now[i], std::byte{0});
          ++zeroed;
        }
        continue;
      }
      // A field whose type changed is left out, since its bytes need not match.
      if (ff->type != rf.type) continue;
      // Starts from the file's bytes and uses the file's offset, whereas now uses the release
      // offset; the same field can sit at different places in the two.
      const std::byte* was = b->file_bytes.data() + ff->offset;
      if (!rf.is_pointer()) {
        if (rf.struct_index >= 0) continue;  // nested structs hold pointers and differ inside
        // Equal type and equal stored name mean the same array length, so rf.size covers the field
        // on both sides.
        ASSERT_EQ(std::memcmp(now, was, rf.size), 0);
        ++compared;
        continue;
      }
      for (std::size_t i = 0; i < rf.array_len; ++i) {
        // Pointers cannot be compared as bytes, since loading replaces the old addresses. Each
        // element is looked up by its old address instead.
        std::uint64_t old = read_field<std::uint64_t>(was, i * 8);
        void* p = read_pointer(now, i * 8);
        const blend::Block* target = bf_->block_by_old_address(old);
        if (target == nullptr) {
          EXPECT_EQ(p, nullptr);
        } else if (target->old_address == old) {
          EXPECT_EQ(p, target->data);
        }
        ++compared;
      }
    }
  }
  // Guards against a loop that skips nearly everything and so passes: more than 480 comparisons
  // over the 8 objects, and more than 24 zeroed fields.
  EXPECT_GT(compared, 8 * 60);
  EXPECT_GT(zeroed, 8 * 3);
}

// Addresses inside records follow their field into the new layout.
TEST(BlendAlphaLayout, InnerPointersFollowTheirField) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  std::string error;
  auto alpha = blend::BlendFile::open(blend_test::data_path(blend_test::kAlphaFile), error);
  ASSERT_NE(alpha, nullptr) << error;
  const blend::Sdna& sdna = alpha->file_sdna();
  // Using the alpha's own description makes the synthetic file declare the alpha layout, so
  // opening it has to convert the records.
  std::vector<std::byte> dna1(alpha->first_block("DNA1")->file_bytes.begin(),
                              alpha->first_block("DNA1")->file_bytes.end());

  // Made-up old addresses, spaced so that the blocks do not overlap and the target just past the
  // object falls in the gap between them.
  constexpr std::uint64_t kObject = 0x10000, kKeys = 0x20000;
  std::vector<std::byte> ob(*sdna.struct_size("Object"));
  std::memcpy(ob.data() + *sdna.field_offset("Object", "id.name"), "OBx", 4);
  const float loc[3] = {1, 2, 3};
  blend_test::put_field(ob, *sdna.field_offset("Object", "loc"), loc);
  std::size_t kb_size = *sdna.struct_size("KeyBlock"), data_at = *sdna.field_offset("KeyBlock", "data");
  // Becomes one KeyBlock per entry, each with its data pointer set to that target; the order
  // matches the key_data checks at the end.
  const std::uint64_t targets[] = {
      kObject + *sdna.field_offset("Object", "loc"),         // a field both layouts have
      kObject + *sdna.field_offset("Object", "obmat") + 24,  // inside an array field
      kObject + *sdna.field_offset("Object", "dupon"),       // a field only the alpha has
      kObject + ob.size() + 4,                               // past the record
      0xdead0000,                                            // nowhere
  };
  std::vector<std::byte> keys(kb_size * std::size(targets));
  for (std::size_t i = 0; i < std::size(targets); ++i) blend_test::put_field(keys, i * kb_size + data_at, targets[i]);
  auto bytes = blend_test::build_blend(
      dna1, {{"OB", kObject, sdna.struct_index("Object"), 1, ob},
             {"DATA", kKeys, sdna.struct_index("KeyBlock"), static_cast<int>(std::size(targets)), keys}});

  auto bf = blend::BlendFile::open_bytes(bytes, "synthetic", {}, error);
  ASSERT_NE(bf, nullptr) << error;
  auto* obj = static_cast<std::byte*>(bf->find_id("OBx"));
  ASSERT_NE(obj, nullptr);
  const blend::Sdna& ref = bf->layout();
  // Four bytes past loc is its second float, so this shows that the value moved along with the
  // field.
  EXPECT_EQ(read_field<float>(obj, *ref.field_offset("Object", "loc") + 4), 2.0f);
  const blend::Block* kb = bf->block_of(bf->blocks()[1].data);
  ASSERT_NE(kb, nullptr);
  std::size_t ref_kb = *ref.struct_size("KeyBlock"), ref_data = *ref.field_offset("KeyBlock", "data");
  // Steps by the release record size. The bytes were written with kb_size, the alpha's, which may
  // differ.
  auto key_data = [&](std::size_t i) { return read_pointer(kb->data, i * ref_kb + ref_data); };
  EXPECT_EQ(key_data(0), obj + *ref.field_offset("Object", "loc"));
  // The distance within the field is kept: 24 bytes into the old obmat becomes 24 bytes into the
  // new one.
  EXPECT_EQ(key_data(1), obj + *ref.field_offset("Object", "obmat") + 24);
  // The last three are null for different reasons: the field has no place in the release layout,
  // the address is past the record, and no block covers it.
  EXPECT_EQ(key_data(2), nullptr);
  EXPECT_EQ(key_data(3), nullptr);
  EXPECT_EQ(key_data(4), nullptr);
}

}  // namespace
