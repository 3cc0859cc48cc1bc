// The handle tool's export; the host fields it reads and writes are listed
// in handle_step.h.
#include "tools/手柄Tarnix/exports.h"

#include "tools/手柄Tarnix/handle_step.h"

// One step of the handle tool for the event of C's window; the second
// argument is not read. The five slots must point at writable ints; each is
// written only where the step says so (handle_step.h).
TARNIX_EXPORT void ΔΔ拖乚(bContext* C, int ignored, int autoAxis, int planeMode, int* dragging, int* tangentMode,
                        int* passThrough, int* stepDone, int* finished) {
  (void)ignored;
  handle_tool_step(C, autoAxis, planeMode, {dragging, tangentMode, passThrough, stepDone, finished});
}
