// Exports of the core library's reporting.
#include "KestoLib/win/exports.h"

#include "KestoLib/win/report.h"

// Kept for the script side, which may call it at any time; it has nothing
// to do.
TARNIX_EXPORT void 卩泄漏() {}

// The caller's text goes into the report as a value, never as a format.
TARNIX_EXPORT void REPORT(const char* text, bool show) {
  if (!show) return;
  report_whole_text(text, "◆", "b", 145, "REPORT", "KestoLib/win/win");
}
