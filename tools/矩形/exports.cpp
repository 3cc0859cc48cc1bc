// The rectangle's export; the host fields it reads and writes are listed in
// rectangle.h.
#include "tools/矩形/exports.h"

#include "tools/矩形/rectangle.h"

// Squares the first selected quad of ob. The first argument is not read.
TARNIX_EXPORT void Δ矩形(void* unused, Object* ob) {
  (void)unused;
  mesh_square_selected_quad(ob);
}
