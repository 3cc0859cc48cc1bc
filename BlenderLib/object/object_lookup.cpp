// Reads bContext.data.main, .data.scene, Main.scenes, .images, ID.next,
// .name, .us, Scene.view_layers, ViewLayer.object_bases, Base.next, .object,
// Object.type, .mode, .restrictflag. Writes nothing.
#include "BlenderLib/object/object_lookup.h"

#include <cstring>

#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "platform/plat_console.h"

namespace {

// Bounds of a live object's fields: larger values only occur in memory that
// no longer holds an Object.
constexpr short plausible_type_max = 30;
constexpr int plausible_mode_max = 100;
constexpr unsigned plausible_restrictflag_max = 20;

// "OB" or "IM", the name, and the terminator: at most MAX_ID_NAME bytes.
struct FullIdName {
  char text[MAX_ID_NAME];
};

// The length of text, counting no further than limit bytes; text is never
// read past the first terminator or the limit.
std::size_t bounded_length(const char* text, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

// Builds code + name into r_full. False (r_full untouched) for a NULL name
// or one that no ID.name can hold; the name is never read past the byte
// after the longest such name.
bool full_id_name(const char* code, const char* name, FullIdName& r_full) {
  if (name == nullptr) return false;
  const std::size_t length = bounded_length(name, object_lookup_name_max + 1);
  if (length > static_cast<std::size_t>(object_lookup_name_max)) return false;
  r_full.text[0] = code[0];
  r_full.text[1] = code[1];
  std::memcpy(r_full.text + 2, name, length);
  r_full.text[2 + length] = '\0';
  return true;
}

// The whole ID.name equals full; the compare stays inside the name field.
bool id_name_equals(const ID& id, const FullIdName& full) {
  return std::strncmp(id.name, full.text, sizeof(id.name)) == 0;
}

Object* scene_find_object(const Scene* scene, const FullIdName& full) {
  const ViewLayer* layer = BKE_view_layer_default_view(scene);
  if (layer == nullptr) return nullptr;
  for (auto* base = static_cast<Base*>(layer->object_bases.first); base != nullptr; base = base->next) {
    if (base->object != nullptr && id_name_equals(base->object->id, full)) return base->object;
  }
  return nullptr;
}

}  // namespace

bool object_is_plausible(const Object* ob) {
  if (ob == nullptr) return false;
  return ob->id.us >= 1 && ob->type <= plausible_type_max && ob->mode <= plausible_mode_max &&
         static_cast<unsigned char>(ob->restrictflag) <= plausible_restrictflag_max;
}

Object* object_find_by_name(const char* name, bContext* ctx, bool context_scene_only) {
  FullIdName full;
  if (!full_id_name("OB", name, full)) return nullptr;
  if (context_scene_only) {
    return ctx->data.scene != nullptr ? scene_find_object(ctx->data.scene, full) : nullptr;
  }
  const Main* main = ctx->data.main;
  if (main == nullptr) return nullptr;
  for (auto* scene = static_cast<Scene*>(main->scenes.first); scene != nullptr;
       scene = static_cast<Scene*>(scene->id.next)) {
    if (Object* ob = scene_find_object(scene, full)) return ob;
  }
  return nullptr;
}

Image* image_find_by_name(const char* name, bContext* ctx) {
  if (name == nullptr) {
    plat_printf("s要找的物名 ima=  %d!!\n", 0);
    return nullptr;
  }
  FullIdName full;
  if (!full_id_name("IM", name, full)) return nullptr;
  const Main* main = ctx->data.main;
  if (main == nullptr) return nullptr;
  for (auto* id = static_cast<ID*>(main->images.first); id != nullptr; id = static_cast<ID*>(id->next)) {
    if (id_name_equals(*id, full)) return reinterpret_cast<Image*>(id);
  }
  return nullptr;
}
