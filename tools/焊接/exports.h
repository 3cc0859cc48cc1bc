// The bridge weld's export, declared for the tests. Bools are ints of which
// only the low byte counts.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void Δ桥焊接(Object* ob, int byOrder, int reverseBoth, int reverseSecond, int mode);
