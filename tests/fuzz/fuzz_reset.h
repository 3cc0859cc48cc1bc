// The module's globals back in their load state (see fuzz_reset.cpp).
#pragma once

namespace fuzz {

void reset_module_state();

}  // namespace fuzz
