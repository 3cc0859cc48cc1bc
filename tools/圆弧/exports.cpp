// The arc tool's exports; the host fields they read and write are listed in
// arc_start.h, arc_build.h and arc_apply.h.
#include "tools/圆弧/exports.h"

#include "tools/圆弧/arc_apply.h"
#include "tools/圆弧/arc_start.h"

namespace {

bool low_byte(int v) { return (v & 0xFF) != 0; }

}  // namespace

// Starts the arc tool on the selected paths of ob. Result: 1 built, 0 no
// path, -1 path 0 too short.
TARNIX_EXPORT int iΔΔ画弧多条(bContext* C, Object* ob, int source, int planeMode, int autoAxis, int chineseHints) {
  return arc_tool_start(C, ob, source, planeMode, low_byte(autoAxis) ? 1 : 0, low_byte(chineseHints));
}

// Sizes the four arc records' draw sets; writes 1, 200 and 1.
TARNIX_EXPORT void Δ定义画圆数(int* handle_count, int* segment_count, int* handle_row_count) {
  arc_size_draw_sets(handle_count, segment_count, handle_row_count);
}

// Puts the arcs of the chosen paths onto their vertices and fills the rows
// between the paths; the first argument is not read, flag only goes to the
// fill, block chooses paths 0 and 1 (-1 all).
TARNIX_EXPORT void Δ应用圆弧1块(void* unused, Object* ob, int flag, int block) {
  (void)unused;
  arc_apply(ob, low_byte(flag), block);
}
