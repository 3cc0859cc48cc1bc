// Puts the module's globals back in their load state before each fuzz
// input, as the test fixtures do around each test, so that an input's
// result does not depend on the inputs run before it in the process (and no
// global keeps an address of a record an earlier input freed). With
// fuzz_node_mirror.cpp and fuzz_tool_records.cpp one of the files of the
// harness that see the module's own headers: it touches module state, no
// host record.
#include "tests/fuzz/fuzz_reset.h"

#include "BlenderLib/object/hierarchy_cache.h"
#include "BlenderLib/object/object_base_map.h"
#include "tests/arc/arc_fixture.h"
#include "tests/curve_tool/curve_fixture.h"
#include "tests/handle/handle_fixture.h"
#include "tests/node/node_fixture.h"
#include "tests/prop/idprop_fixture.h"
#include "tools/～/curve_respace.h"

namespace fuzz {

void reset_module_state() {
  arc_test::reset_all();  // overlays, arc records, context cache, path set, mesh lists, tool state
  idprop_test::reset_lookup_globals();
  Mo物baceG.clear();
  Mo父VpareG.clear();
  curve_tool_test::reset_curve_records();  // nodes, samples, draw sets, the smoothing lists
  handle_test::reset_handle_globals();     // the cursor, the current handle set and the drag targets
  node_test::reset_node_mirror();
  respacing_targets.clear();  // the curve respacing's last run
}

}  // namespace fuzz
