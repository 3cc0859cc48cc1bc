// The arc tool's exports, declared for the tests. Flags are ints of which
// only the low byte counts.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_export.h"

TARNIX_EXPORT int iΔΔ画弧多条(bContext* C, Object* ob, int source, int planeMode, int autoAxis, int chineseHints);
TARNIX_EXPORT void Δ定义画圆数(int* handle_count, int* segment_count, int* handle_row_count);
TARNIX_EXPORT void Δ应用圆弧1块(void* unused, Object* ob, int flag, int block);
