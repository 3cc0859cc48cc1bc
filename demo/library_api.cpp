/*
 * Resolves the exports the demonstration calls into typed function pointers and records how each
 * lookup went. One template helper serves all the names and folds the outcomes into a single
 * result. A missing optional export leaves its pointer null without failing the search, so callers
 * must test it before use.
 */
#include "demo/library_api.h"

namespace demo {

namespace {

// The names are UTF-8 whatever the compiler's narrow execution character set.
std::string utf8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

template <typename Fn>
bool look_up(plat_library* library, const char8_t* name, bool required, Fn& r_fn,
             std::vector<ApiLookup>& r_lookups) {
  const std::string text = utf8(name);
  void* address = plat_library_symbol(library, text.c_str());
  // Fn is deduced from the LibraryApi member, so the cast takes on the signature declared there.
  // Nothing checks it against the library.
  r_fn = reinterpret_cast<Fn>(address);
  r_lookups.push_back({text, address != nullptr, required});
  // A missing name fails the lookup only when required; a missing optional one still gives true.
  return address != nullptr || !required;
}

}  // namespace

bool find_library_api(plat_library* library, LibraryApi& r_api, std::vector<ApiLookup>& r_lookups) {
  bool ok = true;
  // The &= does not short-circuit, so the remaining names are still looked up and listed after a
  // failure.
  ok &= look_up(library, u8"iDiffMain", true, r_api.diff_main, r_lookups);
  ok &= look_up(library, u8"Δ定义画数", true, r_api.size_shared, r_lookups);
  ok &= look_up(library, u8"Δ定义画圆数", true, r_api.size_arcs, r_lookups);
  ok &= look_up(library, u8"iΔΔ画弧多条", true, r_api.arc_start, r_lookups);
  ok &= look_up(library, u8"下上圆画", true, r_api.handover_arcs, r_lookups);
  ok &= look_up(library, u8"下上画bl", true, r_api.handover_shared, r_lookups);
  ok &= look_up(library, u8"下上点厶画", true, r_api.handover_rows, r_lookups);
  ok &= look_up(library, u8"下上字画", true, r_api.handover_texts, r_lookups);
  ok &= look_up(library, u8"Δ应用圆弧1块", false, r_api.arc_apply, r_lookups);
  ok &= look_up(library, u8"定义曲线画数", false, r_api.size_curves, r_lookups);
  ok &= look_up(library, u8"iΔΔ画曲线多条", false, r_api.curve_start, r_lookups);
  ok &= look_up(library, u8"下上曲线画", false, r_api.handover_curves, r_lookups);
  ok &= look_up(library, u8"Δ应用曲线1块", false, r_api.curve_apply, r_lookups);
  ok &= look_up(library, u8"ΔΔ拖乚", false, r_api.handle_step, r_lookups);
  ok &= look_up(library, u8"Δ定义画数db", false, r_api.size_debug, r_lookups);
  ok &= look_up(library, u8"下上一一画db", false, r_api.handover_db_segments, r_lookups);
  return ok;
}

}  // namespace demo
