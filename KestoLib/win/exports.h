// Exports of the core library's reporting. Declared for the tests.
#pragma once

#include "platform/plat_export.h"

TARNIX_EXPORT void 卩泄漏();
// Shows text (ANSI) in the module's report box when show is true; a report
// too long for the box whole is printed on the console instead.
TARNIX_EXPORT void REPORT(const char* text, bool show);
