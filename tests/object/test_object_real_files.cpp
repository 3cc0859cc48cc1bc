// The object exports on files saved by Blender 2.80, read by the test
// host's reader: names found through the scene's view layer, the selected
// objects, and the hierarchy cache of a real scene. The expectations are
// read from the records with the test host's own layout table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/host/blend/blend_file.h"
#include "tests/host/blend/test_blend_data.h"
#include "tests/object/object_fixture.h"

namespace object_test {
namespace {

namespace ml = blend::main_layout;
using blend::read_field;
using blend::read_pointer;

class RealFileTest : public ObjectTest {
 protected:
  // Null (with a failure) when the file cannot be read; the caller skips
  // first when the data is absent.
  std::unique_ptr<blend::BlendFile> open(const char* file) {
    std::string error;
    auto bf = blend::BlendFile::open(blend_test::data_path(file), error);
    EXPECT_NE(bf, nullptr) << error;
    if (bf != nullptr) {
      EXPECT_NE(bf->context(), nullptr) << bf->context_error();
    }
    return bf;
  }

  static void* scene_of(const blend::BlendFile& bf) { return read_pointer(bf.context(), ml::kContext_data_scene); }

  // The Bases of a view layer, in list order.
  static std::vector<void*> bases_of(void* layer) {
    std::vector<void*> bases;
    for (void* b = read_pointer(layer, L::kViewLayer_object_bases + L::kListBase_first); b != nullptr;
         b = read_pointer(b, L::kLink_next)) {
      bases.push_back(b);
    }
    return bases;
  }

  // The scene's view layer of that name (the window's), or NULL.
  static void* layer_named(void* scene, const std::string& name) {
    for (void* l = read_pointer(scene, L::kScene_view_layers + L::kListBase_first); l != nullptr;
         l = read_pointer(l, L::kLink_next)) {
      if (blend::read_text(l, L::kViewLayer_name, L::kViewLayer_name_size) == name) return l;
    }
    return nullptr;
  }

  static std::string window_layer_name(const blend::BlendFile& bf) {
    void* window = read_pointer(bf.context(), ml::kContext_wm_window);
    return blend::read_text(window, L::kwmWindow_view_layer_name, L::kwmWindow_view_layer_name_size);
  }
};

TEST_F(RealFileTest, ObjectsOfTheReleaseFileByName) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  auto bf = open(blend_test::kReleaseFile);
  ASSERT_NE(bf, nullptr);
  ASSERT_NE(bf->context(), nullptr);
  auto* C = static_cast<bContext*>(bf->context());
  for (const char* name : {"Cube", "Plane", "Sphere", "Camera", "Light"}) {
    SCOPED_TRACE(name);
    void* expected = bf->find_id(std::string("OB") + name);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(vp(o巜c(name, C, 1)), expected);
    EXPECT_EQ(vp(o巜c(name, C, 0)), expected);
    EXPECT_EQ(卩o(static_cast<Object*>(expected)), 1);
  }
  EXPECT_EQ(o巜c("Cube.001", C, 0), nullptr);
  EXPECT_EQ(o巜c("Material", C, 0), nullptr) << "a material is no object";
  EXPECT_EQ(vp(ima巜s("Material.002 Base Color", C)), bf->find_id("IMMaterial.002 Base Color"));
  EXPECT_EQ(vp(ima巜s("Render Result", C)), bf->find_id("IMRender Result"));
  EXPECT_EQ(ima巜s("Cube", C), nullptr);
}

TEST_F(RealFileTest, SelectedObjectsOfTheWindowsLayer) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  auto bf = open(blend_test::kReleaseFile);
  ASSERT_NE(bf, nullptr);
  ASSERT_NE(bf->context(), nullptr);
  void* layer = layer_named(scene_of(*bf), window_layer_name(*bf));
  ASSERT_NE(layer, nullptr);
  std::vector<const void*> expected;
  for (void* base : bases_of(layer)) {
    if ((read_field<short>(base, L::kBase_flag) & L::kBASE_SELECTED) != 0) {
      expected.push_back(read_pointer(base, L::kBase_object));
    }
  }
  EXPECT_EQ(bases_of(layer).size(), 5u);

  const ScriptObjectList list = script_call<SelectedObjectsFn>(&selected_objects)(bf->context());
  EXPECT_EQ(take_objects(list), expected);
}

TEST_F(RealFileTest, BaseMapAndHierarchyOfTheShapeKeyFile) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  auto bf = open(blend_test::kBetaFile);
  ASSERT_NE(bf, nullptr);
  ASSERT_NE(bf->context(), nullptr);
  auto* C = static_cast<bContext*>(bf->context());
  void* suzanne = bf->find_id("OBSuzanne");
  void* armature = bf->find_id("OBArmature");
  ASSERT_NE(suzanne, nullptr);
  ASSERT_NE(armature, nullptr);
  EXPECT_EQ(vp(o巜c("Suzanne", C, 1)), suzanne);
  EXPECT_EQ(vp(o巜c("Armature", C, 0)), armature);
  EXPECT_EQ(卩o(static_cast<Object*>(suzanne)), 1);
  EXPECT_EQ(卩o(static_cast<Object*>(armature)), 1);

  // Every object of the window's layer maps to its own Base.
  void* scene = scene_of(*bf);
  充Base(C, 1);
  void* layer = layer_named(scene, window_layer_name(*bf));
  ASSERT_NE(layer, nullptr);
  for (void* base : bases_of(layer)) {
    auto* ob = static_cast<Object*>(read_pointer(base, L::kBase_object));
    EXPECT_EQ(vp(Mo物baceG.at(static_cast<Scene*>(scene)).at(ob)), base);
  }

  // The cache follows the file's parent links.
  EXPECT_EQ(充子(C), 1);
  for (void* base : bases_of(layer)) {
    auto* ob = static_cast<Object*>(read_pointer(base, L::kBase_object));
    void* parent = read_pointer(ob, L::kObject_parent);
    if (parent == nullptr) continue;
    const HierarchyList* siblings = hierarchy_list_of(static_cast<Object*>(parent));
    ASSERT_NE(siblings, nullptr);
    EXPECT_EQ(children_in(siblings), std::vector<const void*>{ob});
    EXPECT_EQ(vp(siblings->front().base), base);
  }
  // The file's one link: Suzanne is parented to the armature.
  ASSERT_EQ(read_pointer(suzanne, L::kObject_parent), armature);
  EXPECT_EQ(Mo父VpareG.size(), 1u);
  EXPECT_EQ(take_objects(script_call<PushChildFn>(&VoPushChild)(armature, 1)), std::vector<const void*>{suzanne});
  EXPECT_EQ(i填空子(C, static_cast<Object*>(armature)), 2);
  EXPECT_EQ(iΔ有无效物pare(static_cast<Object*>(armature)), 0);
  int counts[2] = {0, 0};
  auto* arm = static_cast<Object*>(armature);
  显子(C, &arm, 1, counts, 0);
  EXPECT_EQ(counts[0], 1);
}

}  // namespace
}  // namespace object_test
