// The libFuzzer entry: each input is one file laid out by the test host and
// one sequence of export calls on it, with the module's globals in their
// load state at its start. A broken property aborts with a report of the
// calls (fuzz_checks.h); sanitizer reports and crashes end the run as well.
//
// TARNIX_FUZZ_VERBOSE=1 lets the module's console output through (it is
// swallowed otherwise, to keep the run fast and its log readable);
// TARNIX_FUZZ_TRACE=1 prints each input's calls.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/plat_console.h"
#include "platform/plat_dialog.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/fuzz/fuzz_reset.h"
#include "tests/fuzz/fuzz_session.h"

namespace {

// Calls per input: enough for a start, a few redraws, an apply and what
// comes between them, with room to spare.
constexpr int kMaxCalls = 48;

bool env_on(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] == '1';
}

bool verbose() {
  static const bool on = env_on("TARNIX_FUZZ_VERBOSE");
  return on;
}

bool tracing() {
  static const bool on = env_on("TARNIX_FUZZ_TRACE");
  return on;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_module_state();
  fuzz::trace_clear();
  if (!verbose()) plat_console_capture_begin();
  {
    FuzzedDataProvider in(data, size);
    fuzz::FuzzFile file;
    fuzz::build_file(in, file);
    fuzz::PositionWatch positions(file);
    fuzz::RecordWatch records(file);
    fuzz::Session session(in, file, positions, records);
    session.run(kMaxCalls);
    records.check();
    if (tracing()) {
      std::fprintf(stderr, "input of %zu bytes: %d vertices, %d selected, %d polygons\n", size, file.mesh.totvert,
                   static_cast<int>(file.selected.size()), file.mesh.totpoly);
      fuzz::trace_print();
    }
  }
  if (!verbose()) plat_console_capture_end(nullptr, nullptr);
  plat_message_box_records_clear();
  return 0;
}
