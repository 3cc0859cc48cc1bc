// Puts the module's globals back in their load state before each fuzz
// input, as the test fixtures do around each test, so that an input's
// result does not depend on the inputs run before it in the process (and no
// global keeps an address of a record an earlier input freed). The only
// file of the harness that sees the module's own headers: it touches module
// state, no host record.
#include "tests/fuzz/fuzz_reset.h"

#include "BlenderLib/object/hierarchy_cache.h"
#include "BlenderLib/object/object_base_map.h"
#include "KestoLib/math/bezier_smooth.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tests/arc/arc_fixture.h"
#include "tests/prop/idprop_fixture.h"

namespace fuzz {

void reset_module_state() {
  arc_test::reset_all();  // overlays, arc records, context cache, path set, mesh lists, tool state
  idprop_test::reset_lookup_globals();
  Mo物baceG.clear();
  Mo父VpareG.clear();
  for (int k = 0; k < 4; ++k) bezier2_construct(overlay_curve(k));  // nodes, samples, draw sets
  smoothing_nodes.clear();
  section_sample_counts.clear();
  section_samples.clear();
}

}  // namespace fuzz
