// ID properties of real Blender 2.80 files: lookups on the trees as the
// files hold them (ints, floats that are no int settings, an array of
// properties whose group records lie in one block), and every tree of a
// file copied onto the host heap, deleted and emptied as the host would
// then free it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlenderLib/prop/exports.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "BlenderLib/属性/exports.h"
#include "KestoLib/win/safe_text.h"
#include "tests/host/blend/blend_file.h"
#include "tests/host/blend/test_blend_data.h"
#include "tests/prop/idprop_fixture.h"
#include "tests/support/capture.h"

namespace idprop_test {
namespace {

using test_support::ConsoleCapture;

class RealTrees : public IdpropTest {
 protected:
  void open(const char* file) {
    std::string error;
    bf_ = blend::BlendFile::open(blend_test::data_path(file), error);
    ASSERT_NE(bf_, nullptr) << error;
  }
  IDProperty** props_of_id(const char* name) const {
    auto* rec = static_cast<std::byte*>(bf_->find_id(name));
    EXPECT_NE(rec, nullptr) << name;
    return rec != nullptr ? reinterpret_cast<IDProperty**>(rec + L::kID_properties) : nullptr;
  }
  // The ID blocks of the file that hold a property group, in file order.
  std::vector<std::pair<std::string, IDProperty*>> trees() const {
    std::vector<std::pair<std::string, IDProperty*>> out;
    for (const blend::Block& b : bf_->blocks()) {
      if (!b.is_id || b.data == nullptr) continue;
      auto* group = static_cast<IDProperty*>(blend::read_pointer(b.data, L::kID_properties));
      if (group != nullptr) out.emplace_back(blend::read_text(b.data, L::kID_name, L::kID_name_size), group);
    }
    return out;
  }

  std::unique_ptr<blend::BlendFile> bf_;
};

TEST_F(RealTrees, ReleaseSceneHoldsTheCyclesDevice) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  open(blend_test::kReleaseFile);
  IDProperty** props = props_of_id("SCScene");
  ASSERT_NE(props, nullptr);
  ConsoleCapture capture;
  EXPECT_EQ(卩属性("cycles", props), 1);
  EXPECT_EQ(卩属性(U8("ppTarnixS"), props), 0);
  IDProperty* cycles = idp巜s_("cycles", props);
  ASSERT_NE(cycles, nullptr);
  IDProperty* device = IDP_GetPropertyFromGroup(cycles, "device");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->type, IDP_INT);
  EXPECT_EQ(idprop_int_by_wide_name(u"device", &cycles), &device->data.val);
  EXPECT_EQ(device->data.val, 0);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
}

// Cycles keeps some settings as floats: read through the int lookup they
// are missing, not their bit patterns.
TEST_F(RealTrees, BetaFloatSettingsAreNoInts) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  open(blend_test::kBetaFile);
  IDProperty* cycles = idp巜s_("cycles", props_of_id("SCScene"));
  ASSERT_NE(cycles, nullptr);
  EXPECT_EQ(*idprop_int_by_wide_name(u"aa_samples", &cycles), 4);
  EXPECT_EQ(*idprop_int_by_wide_name(u"preview_aa_samples", &cycles), 4);
  EXPECT_EQ(idprop_int_by_wide_name(u"blur_glossy", &cycles), &missing_int_value);
  EXPECT_EQ(idprop_int_by_wide_name(u"sample_clamp_indirect", &cycles), &missing_int_value);
  IDProperty* world = idp巜s_("cycles", props_of_id("WOWorld"));
  EXPECT_EQ(*idprop_int_by_wide_name(u"sampling_method", &world), 2);
}

// The file stores an IDP_IDPARRAY as one block of IDProperty records, not
// as pointers: the layout the free routines follow.
TEST_F(RealTrees, AlphaArrayOfPropertiesHoldsGroupRecordsInOneBlock) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  open(blend_test::kAlphaFile);
  IDProperty* vs = idp巜s_("vs", props_of_id("SCScene"));
  ASSERT_NE(vs, nullptr);
  const IDProperty* list = IDP_GetPropertyFromGroup(vs, "export_list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->type, IDP_IDPARRAY);
  ASSERT_EQ(list->len, 3);
  const blend::Block* block = bf_->block_of(list->data.pointer);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->struct_name, "IDProperty");
  EXPECT_EQ(block->count, 3);
  EXPECT_EQ(block->size, 3 * sizeof(IDProperty));
  auto* elements = static_cast<IDProperty*>(list->data.pointer);
  const char* expected[] = {"AllTypes.dmx", "ArmatureAction.dmx", "Mball.001.dmx"};
  for (int i = 0; i < 3; ++i) {
    IDProperty* element = &elements[i];
    EXPECT_EQ(element->type, IDP_GROUP);
    const char* name = s巜idp巜s_("name", &element, nullptr, nullptr, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, expected[i]);
  }
  EXPECT_STREQ(s巜idp巜s_("material_path", &vs, nullptr, nullptr, nullptr), "models");
}

// Each file's trees, copied onto the host heap: deleting every child of one
// copy and emptying every child of another, which the host then frees,
// frees every block once (the heap watch of the fixture checks it).
class RealTreeEdits : public RealTrees, public ::testing::WithParamInterface<const char*> {};

TEST_P(RealTreeEdits, FreeEveryBlockOnce) {
  BLEND_SKIP_WITHOUT(GetParam());
  open(GetParam());
  const auto found = trees();
  ASSERT_FALSE(found.empty());
  for (const auto& [name, group] : found) {
    SCOPED_TRACE(name);
    th::Rec deleted = th::idp_copy_tree(group);
    th::Rec emptied = th::idp_copy_tree(group);
    th::Rec a = host_.make_id(L::kIDSize, "OB", "A");
    th::Rec b = host_.make_id(L::kIDSize, "OB", "B");
    th::Host::attach_properties(a, deleted);
    th::Host::attach_properties(b, emptied);
    for (const th::Rec& child : th::idp_children(deleted)) {
      const std::string key = th::idp_name(child);
      DeleteAttri(nullptr, id(a), key.c_str());
      DeleteDict(id(b), key.c_str());
    }
    EXPECT_EQ(deleted.get<int>(L::kIDProperty_len), 0);
    EXPECT_EQ(emptied.get<int>(L::kIDProperty_len), group->len);
    th::host_free_property(deleted);
    th::host_free_property(emptied);
    EXPECT_TRUE(heap_.bad_frees().empty());
    EXPECT_EQ(heap_.live(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RealTreeEdits,
                         ::testing::Values(blend_test::kReleaseFile, blend_test::kBetaFile, blend_test::kAlphaFile),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find_first_of("-_."));
                         });

TEST_F(RealTrees, AlphaFileHoldsNineteenTrees) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  open(blend_test::kAlphaFile);
  EXPECT_EQ(trees().size(), 19u);
}

}  // namespace
}  // namespace idprop_test
