// The handle tool's export, declared for the tests.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void ΔΔ拖乚(bContext* C, int ignored, int autoAxis, int planeMode, int* dragging, int* tangentMode,
                        int* passThrough, int* stepDone, int* finished);
