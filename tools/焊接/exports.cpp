// The bridge weld's export; the host fields it reads and writes are listed
// in bridge_weld.h.
#include "tools/焊接/exports.h"

#include "tools/焊接/bridge_weld.h"

namespace {

bool low_byte(int v) { return (v & 0xFF) != 0; }

}  // namespace

// Pairs the two selected rows of ob and moves each pair to one position
// (mode 0 the first row's vertex, 1 the midpoint, 2 the second row's vertex).
TARNIX_EXPORT void Δ桥焊接(Object* ob, int byOrder, int reverseBoth, int reverseSecond, int mode) {
  bridge_weld(ob, low_byte(byOrder), low_byte(reverseBoth), low_byte(reverseSecond), mode);
}
