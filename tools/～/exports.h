// The curve tool's exports, declared for the tests. Flags are ints of which
// only the low byte counts.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_export.h"

TARNIX_EXPORT int iΔΔ画曲线多条(bContext* C, Object* ob, int source, int planeMode, int autoAxis, int chineseHints);
TARNIX_EXPORT void Δ应用曲线1块(void* unused, Object* ob, int flag, int block);
TARNIX_EXPORT void Δ平均化贝兹重定位(void* unused, Object* ob);
