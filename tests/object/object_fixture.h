// Shared helpers of the object tests: a fixture that starts every test from
// the caches as they are at load, files built by the test host, and the
// object-list result read as the script side's ctypes reads it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/object/exports.h"
#include "BlenderLib/object/hierarchy_cache.h"
#include "BlenderLib/object/object_base_map.h"
#include "tests/host/scene_builder.h"

namespace object_test {

namespace L = th::layout;

// Host addresses are compared as void*.
inline const void* vp(const void* p) { return p; }
template <typename T>
T* as(const th::Rec& rec) {
  return rec.as<T>();
}

// The 24-byte record the script side declares as its result type: three
// addresses {first, last, end}.
struct ScriptObjectList {
  void* first;
  void* last;
  void* end;
};
static_assert(sizeof(ScriptObjectList) == 24);

// The exports called through pointers of the types a ctypes caller builds.
using SelectedObjectsFn = ScriptObjectList (*)(void* ctx);
using PushChildFn = ScriptObjectList (*)(void* ob, int recursive);

template <typename Fn, typename Export>
Fn script_call(Export* exported) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(exported));
}

// The objects of a result, its storage freed (the script side's part).
inline std::vector<const void*> take_objects(const ScriptObjectList& list) {
  std::vector<const void*> objects;
  auto** first = static_cast<void**>(list.first);
  auto** last = static_cast<void**>(list.last);
  for (void** p = first; p != last; ++p) objects.push_back(*p);
  std::free(list.first);
  return objects;
}

inline std::vector<const void*> addrs(std::initializer_list<th::Rec> recs) {
  std::vector<const void*> out;
  for (const th::Rec& r : recs) out.push_back(r.addr());
  return out;
}

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_caches(); }
  void TearDown() override { reset_caches(); }
  static void reset_caches() {
    context_cache = ContextCache{};
    Mo物baceG.clear();
    Mo父VpareG.clear();
  }
  // The map's value for (scene, ob) without creating anything; absent is
  // told apart from a NULL value by `known`.
  static const void* mapped_base(const th::Rec& scene, const th::Rec& ob, bool* known = nullptr) {
    const auto inner = Mo物baceG.find(scene.as<Scene>());
    if (inner != Mo物baceG.end()) {
      const auto slot = inner->second.find(ob.as<Object>());
      if (slot != inner->second.end()) {
        if (known != nullptr) *known = true;
        return slot->second;
      }
    }
    if (known != nullptr) *known = false;
    return nullptr;
  }

  // The cached list of ob, or NULL when ob is no key.
  static const HierarchyList* list_of(const th::Rec& ob) { return hierarchy_list_of(ob.as<Object>()); }
  // The children of a list, in list order.
  static std::vector<const void*> children_in(const HierarchyList* list) {
    std::vector<const void*> out;
    if (list != nullptr) {
      for (const HierarchyEntry& e : *list) out.push_back(e.oSelf);
    }
    return out;
  }
  // ob's cached subtree, read as the script side reads VoPushChild.
  static std::vector<const void*> pushed_children(const th::Rec& ob, int recursive) {
    return take_objects(script_call<PushChildFn>(&VoPushChild)(ob.addr(), recursive));
  }

  th::Host host_;
  th::SceneBuilder file_{host_};
};

// A -> B -> C, and A -> D, in the view layer of one scene.
class FamilyTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    s_ = file_.add_scene("Scene");
    abc_ = file_.add_chain(s_.layer, {"A", "B", "C"});
    d_ = file_.add_object(s_.layer, "D", abc_[0].ob);
  }

  th::SceneRec s_;
  std::vector<th::ObjectRec> abc_;
  th::ObjectRec d_;
};

}  // namespace object_test
