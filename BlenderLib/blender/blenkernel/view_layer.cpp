// Reads Scene.view_layers and ViewLayer.next, .name and .flag; writes
// nothing.
#include "BlenderLib/blender/blenkernel/view_layer.h"

#include <cstring>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "platform/plat_console.h"

namespace {

// The host's own assertion names this line of its source; the text is kept
// so that a log reads as the host's would.
constexpr int view_layer_default_assert_line = 85;

}  // namespace

ViewLayer* BKE_view_layer_default_view(const Scene* scene) {
  if (scene == nullptr) return nullptr;
  for (auto* layer = static_cast<ViewLayer*>(scene->view_layers.first); layer != nullptr;
       layer = layer->next) {
    if ((layer->flag & VIEW_LAYER_RENDER) == 0) return layer;
  }
  auto* first = static_cast<ViewLayer*>(scene->view_layers.first);
  if (first == nullptr) {
    plat_eprintf("BLI_assert failed: %s:%d, %s(), at '%s'\n", __FILE_NAME__,
                 view_layer_default_assert_line, "BKE_view_layer_default_view",
                 "scene->view_layers.first");
  }
  return first;
}

ViewLayer* view_layer_find_by_name(const Scene* scene, const char* name) {
  if (scene == nullptr || name == nullptr) return nullptr;
  for (auto* layer = static_cast<ViewLayer*>(scene->view_layers.first); layer != nullptr;
       layer = layer->next) {
    // Both names are 64-byte fields: the compare must not run past them when
    // a field holds no terminator.
    if (std::strncmp(layer->name, name, sizeof(layer->name)) == 0) return layer;
  }
  return nullptr;
}
