// The curve tool's exports; the host fields they read and write are listed
// in curve_start.h, curve_build.h and curve_apply.h.
#include "tools/～/exports.h"

#include "tools/～/curve_apply.h"
#include "tools/～/curve_respace.h"
#include "tools/～/curve_start.h"

namespace {

bool low_byte(int v) { return (v & 0xFF) != 0; }

}  // namespace

// Starts the curve tool on the selected paths of ob. Result: 1 built, 0 no
// path or path 0 shorter than 3 vertices.
TARNIX_EXPORT int iΔΔ画曲线多条(bContext* C, Object* ob, int source, int planeMode, int autoAxis, int chineseHints) {
  return curve_tool_start(C, ob, source, planeMode, low_byte(autoAxis) ? 1 : 0, low_byte(chineseHints));
}

// Puts the curves of the chosen paths onto their vertices and fills the rows
// between the paths; the first argument is not read, flag only goes to the
// fill, block chooses the paths with the handle tool's last hit path.
TARNIX_EXPORT void Δ应用曲线1块(void* unused, Object* ob, int flag, int block) {
  (void)unused;
  curve_apply(ob, low_byte(flag), block);
}

// Respaces the runs of selected points of the curve object ob evenly along
// smooth curves through them, borrowing the curve tool's first record. The
// first argument is not read.
TARNIX_EXPORT void Δ平均化贝兹重定位(void* unused, Object* ob) {
  (void)unused;
  curve_respace_selected_runs(ob);
}
