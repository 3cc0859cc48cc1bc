// Files the module writes for its own diagnostics.
//
// The module opens them with the standard library's file streams on the
// paths given here; a path that cannot be opened is skipped silently by the
// writer.
#pragma once

// The debug log to which the ID-property code appends a line for every
// property it creates: "B:\debug_CLIB.txt" on Windows, "debug_CLIB.txt" in
// the temporary directory ($TMPDIR, else /tmp) on Linux. The text stays
// valid for the life of the process (until the next set_path call).
const char* plat_debug_log_path();

// Test support: make plat_debug_log_path() give path instead (NULL restores
// the platform's own).
void plat_debug_log_set_path(const char* path);
