// The context exports: bring the context cache up to date, make sure the 3D
// view is cached, and unlink the scene's first legacy base. ctx is the
// host's bContext and must be valid. The host fields read and written are
// those listed in context_cache.cpp.
#include "BlenderLib/blender/blenkernel/exports.h"

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "platform/plat_export.h"

// Steps of the refresh without emptying settings_group (which a tool start
// filled) and without remembering ctx.
TARNIX_EXPORT void SetMain(bContext* ctx) { context_cache_fill(ctx); }

// 1 when ctx's Main was new and the cache was refreshed, else 0.
TARNIX_EXPORT int iDiffMain(bContext* ctx) { return context_cache_refresh_if_new_main(ctx); }

// 0 when the cached scene is ctx's; else refreshed: 1 over a cached scene,
// -1 when none was cached.
TARNIX_EXPORT int iDiffScene(bContext* ctx) { return context_cache_refresh_if_new_scene(ctx); }

// 1 when a 3D-view region is cached afterwards, else 0. refreshWindow is a
// bool: only its low byte counts.
TARNIX_EXPORT int b凷rv3d(bContext* ctx, int refreshWindow) {
  return context_cache_ensure_view3d(ctx, (refreshWindow & 0xFF) != 0) ? 1 : 0;
}

TARNIX_EXPORT void UnlinkO(bContext* ctx) { context_unlink_first_base(ctx); }
