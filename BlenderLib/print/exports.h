// The diagnostic dumps the script side calls for its debugging: host
// records and a pose-bone hierarchy map on the console. Declared for the
// tests.
#pragma once

#include <cstdint>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/print/dumps.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void PTMoVparePbG(const PoseBoneHierarchyMap* map);
TARNIX_EXPORT void PTSKco(Object* ob, int keyIndex);
TARNIX_EXPORT void PT另物名(Object* ob);
TARNIX_EXPORT void PT多边形(Object* ob);
TARNIX_EXPORT void PT数组属性记录(ID* id);
TARNIX_EXPORT void ΔPTbpc(bPoseChannel* pchan);
TARNIX_EXPORT void ΔPT物体(Object* ob);
TARNIX_EXPORT void ΔΔ物体二值(void* unused, std::uint64_t bits);
