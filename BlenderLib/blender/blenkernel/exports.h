// The context exports, declared for the tests and for callers inside the
// module.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void SetMain(bContext* ctx);
TARNIX_EXPORT int iDiffMain(bContext* ctx);
TARNIX_EXPORT int iDiffScene(bContext* ctx);
TARNIX_EXPORT int b凷rv3d(bContext* ctx, int refreshWindow);
TARNIX_EXPORT void UnlinkO(bContext* ctx);
