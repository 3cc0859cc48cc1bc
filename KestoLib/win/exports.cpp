// Exports of the core library's reporting.
#include "platform/plat_export.h"

// Kept for the script side, which may call it at any time; it has nothing
// to do.
TARNIX_EXPORT void 卩泄漏() {}
