// The overlay exports of the core library. They work on the module's draw
// sets only; no host record is read or written.
#include "KestoLib/画画/exports.h"

#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_copy.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/overlay_sizing.h"
#include "platform/plat_console.h"

// ---- Sizing ------------------------------------------------------------------

// Reports 300, 10, 1000, 5, 10, 10, 10.
TARNIX_EXPORT void Δ定义画数(int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* a7) {
  overlay_size_shared_sets(a1, a2, a3, a4, a5, a6, a7);
}

// Reports the 2D capacity; sizes nothing.
TARNIX_EXPORT void Δ定义画数2d(int* n) {
  *n = overlay_2d_capacity;
  plat_printf("『『『 %s ,ciSize一一2d__=%d\n", text_or_null(utf8_to_ansi(U8("Δ定义画数2d"))),
              overlay_2d_capacity);
}

// Reports 50, 30, 30.
TARNIX_EXPORT void Δ定义画数db(int* a, int* b, int* c) {
  plat_printf("《《《 %s \n", text_or_null(utf8_to_ansi(U8("Δ定义画数db"))));
  overlay_size_debug_lists(a, b, c);
}

// Reports 300, 10, 1000, 5, 5, 5, 5.
TARNIX_EXPORT void 定义曲线画数(int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* a7) {
  overlay_size_curve_sets(a1, a2, a3, a4, a5, a6, a7);
}

TARNIX_EXPORT int iΔ打印次数() { return print_count > 0 ? 1 : 0; }

// ---- Copy-out ----------------------------------------------------------------

TARNIX_EXPORT void 二画点G(PointDrawSetCopy* out) { point_draw_set_copy_out(画点G, *out); }

TARNIX_EXPORT void 二画线G(LineDrawSetCopy* out) { line_draw_set_copy_out(画线G, *out); }

TARNIX_EXPORT void 二画厶G(ShapeDrawSetCopy* out) { shape_draw_set_copy_out(画厶G, *out); }

TARNIX_EXPORT void 二画囗G(ShapeDrawSetCopy* out) { shape_draw_set_copy_out(画囗G, *out); }

TARNIX_EXPORT void 二VV丅画G(int* count, ListTriple* out) {
  *count = VV丅画G.used;
  list_triple_assign(*out, VV丅画G.rows);
}

TARNIX_EXPORT void 二V段序V2一一卅彡画G(int* count, ListTriple* out) {
  *count = V段序V2一一卅彡画G.used;
  list_triple_assign(*out, V段序V2一一卅彡画G.rows);
}

// ---- Clearing ------------------------------------------------------------------

// from: -1 every live entry, else the entries after from (see overlay_clear.h).
TARNIX_EXPORT void 〇画(int from) { overlay_clear_shared(from); }

TARNIX_EXPORT void 〇画dr(int from) {
  plat_printf("《 《 《 %s \n", text_or_null(utf8_to_ansi(U8("〇画dr"))));
  overlay_clear_curves(from);
}

TARNIX_EXPORT void 〇画艹dr() {
  plat_printf("《《《 %s \n", text_or_null(utf8_to_ansi(U8("〇画艹dr"))));
  overlay_disable_curves();
}
