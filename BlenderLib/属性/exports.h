// The ID-property editing exports, declared for the tests and for callers
// inside the module. Names are UTF-8; the first pointer argument of
// DeleteAttri and ΔΔ创建字典属性 is not used.
#pragma once

#include "BlenderLib/blender/dna/dna_id.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void DeleteAttri(void* unused, ID* id, const char* name);
TARNIX_EXPORT void DeleteDict(ID* id, const char* name);
TARNIX_EXPORT void ΔΔ创建字典属性(void* unused, ID* id);
