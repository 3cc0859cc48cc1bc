// The default view layer of a scene and the list unlink copied from the
// host.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "BlenderLib/blender/blenlib/listbase.h"
#include "tests/host/host.h"
#include "tests/support/capture.h"

namespace {

namespace L = th::layout;

constexpr short R = L::kVIEW_LAYER_RENDER;

struct DefaultCase {
  const char* name;
  std::vector<short> flags;  // one view layer per flag
  int expected;              // index, -1: NULL
};
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultViewLayer : public ::testing::TestWithParam<DefaultCase> {};

// Builds one layer per flag and expects the address of the chosen one. With flags {R, 0, 0} the
// first layer is passed over and index 1 is returned; with {R, R, R} nothing qualifies and the
// search falls back to index 0.
TEST_P(DefaultViewLayer, IsTheFirstWithoutRenderFlagElseTheFirst) {
  const DefaultCase& c = GetParam();
  th::Host host;
  th::Rec scene = host.add_scene(host.make_main(), "Scene");
  std::vector<th::Rec> layers;
  for (short flag : c.flags) {
    layers.push_back(host.add_view_layer(scene, "L" + std::to_string(layers.size()), flag));
  }
  test_support::ConsoleCapture capture;
  ViewLayer* layer = BKE_view_layer_default_view(scene.as<Scene>());
  if (c.expected < 0) {
    EXPECT_EQ(layer, nullptr);
    // The expected text includes a line number, 85, so it has to be kept in step with the message
    // that the function writes.
    EXPECT_EQ(capture.err(),
              "BLI_assert failed: view_layer.cpp:85, BKE_view_layer_default_view(), at "
              "'scene->view_layers.first'\n");
  } else {
    EXPECT_EQ(static_cast<void*>(layer), layers[c.expected].addr());
    EXPECT_EQ(capture.err(), "");
  }
  EXPECT_EQ(capture.out(), "");
}

INSTANTIATE_TEST_SUITE_P(ViewLayer, DefaultViewLayer,
                         ::testing::Values(DefaultCase{"Single", {0}, 0},
                                           DefaultCase{"FirstWithoutRender", {R, 0, 0}, 1},
                                           DefaultCase{"OtherFlagsDoNotCount", {R, 0x02}, 1},
                                           DefaultCase{"AllRenderGivesFirst", {R, R, R}, 0},
                                           DefaultCase{"Empty", {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a scene with an empty layer list, a null scene is accepted without an assert message.
TEST(ViewLayer, NullSceneGivesNullQuietly) {
  test_support::ConsoleCapture capture;
  EXPECT_EQ(BKE_view_layer_default_view(nullptr), nullptr);
  EXPECT_EQ(view_layer_find_by_name(nullptr, "View Layer"), nullptr);
  EXPECT_EQ(capture.err(), "");
}

// [SECTION] List unlink

struct UnlinkCase {
  const char* name;
  int count;
  int index;                  // the element to unlink; -1: NULL
  std::vector<int> remaining;  // the list afterwards, first to last
};
void PrintTo(const UnlinkCase& c, std::ostream* os) { *os << c.name; }

class ListUnlink : public ::testing::TestWithParam<UnlinkCase> {};

TEST_P(ListUnlink, JoinsNeighboursAndLeavesTheElement) {
  const UnlinkCase& c = GetParam();
  th::Host host;
  // A bare list head, so the links are at offset 0 of the block.
  th::Rec owner = host.alloc(L::kListBaseSize);
  std::vector<th::Rec> elems;
  for (int i = 0; i < c.count; ++i) {
    // The nonzero fill makes a cleared or overwritten element visible.
    elems.push_back(host.alloc(L::kBaseSize, std::byte{0x5A}));
    th::Host::list_append(owner, 0, elems.back());
  }
  std::vector<std::byte> removed_before;
  // Taken after all appends, when the links of the element have their final values.
  if (c.index >= 0) removed_before = elems[c.index].snapshot();

  listbase_unlink(owner.as<ListBase>(), c.index >= 0 ? elems[c.index].addr() : nullptr);

  // Walk forwards and backwards: both must give the remaining order.
  std::vector<int> forward, backward;
  // Turns an address back into a creation index. An unknown address gives -2, which no expected
  // list contains.
  auto index_of = [&](void* p) {
    for (std::size_t i = 0; i < elems.size(); ++i)
      if (elems[i].addr() == p) return static_cast<int>(i);
    return -2;
  };
  // The limit of 10 ends the walk if the links form a cycle; the largest case has 3 elements. The
  // next pointer is the first word of an element.
  for (void* p = owner.get_ptr(L::kListBase_first); p != nullptr && forward.size() < 10;
       p = *static_cast<void**>(p)) {
    forward.push_back(index_of(p));
  }
  // The previous pointer is the second word. Inserting at the front turns the backward walk into
  // first-to-last order, so both walks compare with the same list.
  for (void* p = owner.get_ptr(L::kListBase_last); p != nullptr && backward.size() < 10;
       p = static_cast<void**>(p)[1]) {
    backward.insert(backward.begin(), index_of(p));
  }
  EXPECT_EQ(forward, c.remaining);
  EXPECT_EQ(backward, c.remaining);
  if (c.index >= 0) {
    // The removed element keeps even its old links, so a caller can still read its neighbours from
    // it.
    EXPECT_TRUE(elems[c.index].unchanged_except(removed_before));
  }
}

// Unlinking index 1 of three must make 0 and 2 point at each other; unlinking an end must also
// move the matching head or tail pointer.
INSTANTIATE_TEST_SUITE_P(ListBase, ListUnlink,
                         ::testing::Values(UnlinkCase{"Only", 1, 0, {}},
                                           UnlinkCase{"First", 3, 0, {1, 2}},
                                           UnlinkCase{"Middle", 3, 1, {0, 2}},
                                           UnlinkCase{"Last", 3, 2, {0, 1}},
                                           UnlinkCase{"NullElement", 2, -1, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
