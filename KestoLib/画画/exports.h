// The overlay exports of the core library: sizing, the sizing-state query,
// copy-out and clearing, declared for the tests and for callers inside the
// module. Every pointer is the caller's and is not tested.
#pragma once

#include "KestoLib/画画/overlay_copy.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void Δ定义画数(int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* a7);
TARNIX_EXPORT void Δ定义画数2d(int* n);
TARNIX_EXPORT void Δ定义画数db(int* a, int* b, int* c);
TARNIX_EXPORT void 定义曲线画数(int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* a7);
TARNIX_EXPORT int iΔ打印次数();

TARNIX_EXPORT void 二画点G(PointDrawSetCopy* out);
TARNIX_EXPORT void 二画线G(LineDrawSetCopy* out);
TARNIX_EXPORT void 二画厶G(ShapeDrawSetCopy* out);
TARNIX_EXPORT void 二画囗G(ShapeDrawSetCopy* out);
TARNIX_EXPORT void 二VV丅画G(int* count, ListTriple* out);
TARNIX_EXPORT void 二V段序V2一一卅彡画G(int* count, ListTriple* out);

TARNIX_EXPORT void 〇画(int from);
TARNIX_EXPORT void 〇画dr(int from);
TARNIX_EXPORT void 〇画艹dr();
