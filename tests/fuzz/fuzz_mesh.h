// The mesh part of a fuzz file (fuzz_mesh.cpp).
#pragma once

#include "tests/fuzz/fuzz_file.h"

namespace fuzz {

// Reads the mesh's part of the input: the shape and its modifiers, the
// records (f.mesh, f.edges, f.polys, f.has_data), the selection
// (f.selected), shape keys (f.key_totelem), UVs and deform weights.
// Result: the Object.shapenr the objects get.
short build_mesh(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f);

}  // namespace fuzz
