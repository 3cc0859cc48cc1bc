// The rectangle's export, declared for the tests.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void Δ矩形(void* unused, Object* ob);
