// The ID-property lookup exports, declared for the tests and for callers
// inside the module. Names are UTF-8; a group is passed by the address of
// its pointer (the address of ID.properties, for instance).
#pragma once

#include <cstdint>

#include "BlenderLib/blender/dna/dna_id.h"
#include "platform/plat_export.h"

TARNIX_EXPORT int 卩属性(const char* name, IDProperty** group);
TARNIX_EXPORT std::int64_t oΔΔ返回记录另1物体指针(ID* id);
