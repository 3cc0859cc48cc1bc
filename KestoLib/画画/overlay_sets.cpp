/*
 * Defines the overlay globals, the lookups from a path index to its arc or curve record, and a
 * malloc helper. The arc records stand before overlay_arc_names, so they exist when its
 * constructor names them and, destruction running in reverse, still exist when its destructor
 * frees the names.
 */
#include "KestoLib/画画/overlay_sets.h"

#include <cstdlib>
#include <cstring>

#include "KestoLib/module_init.h"

// Definition order is the load order within the tier.
PointDrawSet 画点G TARNIX_INIT_OVERLAY;
LineDrawSet 画线G TARNIX_INIT_OVERLAY;
ShapeDrawSet 画厶G TARNIX_INIT_OVERLAY;
ShapeDrawSet 画囗G TARNIX_INIT_OVERLAY;
ShapeDrawSet 画厶囗G TARNIX_INIT_OVERLAY;

卍画圆 圆 TARNIX_INIT_OVERLAY;
卍画圆 圆1 TARNIX_INIT_OVERLAY;
卍画圆 圆2 TARNIX_INIT_OVERLAY;
卍画圆 圆3 TARNIX_INIT_OVERLAY;

namespace {

// The old pointer is overwritten, not freed, so the record must not own a name yet. The extra byte
// holds the terminating zero; if the allocation fails, the name is null.
void overlay_name_arc(卍画圆& arc, const char* text) {
  const std::size_t bytes = std::strlen(text) + 1;
  malloc_into(bytes, arc.name);
  if (arc.name != nullptr) std::memcpy(arc.name, text, bytes);
}

// Gives the arc records their names at load and frees them at unload (the
// record type owns no destructor of its own).
struct OverlayArcNames {
  OverlayArcNames() {
    overlay_name_arc(圆, "圆");
    overlay_name_arc(圆1, "圆1");
    overlay_name_arc(圆2, "圆2");
    overlay_name_arc(圆3, "圆3");
  }
  ~OverlayArcNames() {
    for (int k = 0; k < 4; ++k) {
      卍画圆& arc = overlay_arc(k);
      std::free(arc.name);
      arc.name = nullptr;
    }
  }
};

OverlayArcNames overlay_arc_names TARNIX_INIT_OVERLAY;

}  // namespace

卍贝兹2次 curve_block_0 TARNIX_INIT_OVERLAY;
卍贝兹2次 curve_block_1 TARNIX_INIT_OVERLAY;
卍贝兹2次 curve_block_2 TARNIX_INIT_OVERLAY;
卍贝兹2次 curve_block_3 TARNIX_INIT_OVERLAY;

OverlayRowList VV丅画G TARNIX_INIT_OVERLAY;
std::vector<卍Vector> marker_screen_points TARNIX_INIT_OVERLAY;
OverlayRowList V段序V3一一画dbG TARNIX_INIT_OVERLAY;
OverlayRowList polylines_db TARNIX_INIT_OVERLAY;
OverlayRowList V段序V2一一卅彡画G TARNIX_INIT_OVERLAY;
OverlayRowList number_labels TARNIX_INIT_OVERLAY;
HintTextList hint_texts TARNIX_INIT_OVERLAY;

// Constant initialisation puts these values in place before any load-time constructor runs.
constinit int print_count = 5;
constinit int triangle_half_width = 3;
constinit int triangle_height = 2;

constinit OverlayReportedSizes overlay_reported_sizes{};

// The result is a valid reference for every index, so a wrong one goes unnoticed: 4 or -1 reads
// and writes path 0's record.
卍画圆& overlay_arc(int path) {
  switch (path) {
    case 1:
      return 圆1;
    case 2:
      return 圆2;
    case 3:
      return 圆3;
    default:
      return 圆;
  }
}

卍贝兹2次& overlay_curve(int path) {
  switch (path) {
    case 1:
      return curve_block_1;
    case 2:
      return curve_block_2;
    case 3:
      return curve_block_3;
    default:
      return curve_block_0;
  }
}

// Release the block with std::free, not delete.
void malloc_into(std::size_t bytes, char*& r_block) { r_block = static_cast<char*>(std::malloc(bytes)); }
