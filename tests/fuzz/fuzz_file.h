// The Blender 2.80 file one fuzz input describes, laid out by the test host:
// a mesh (grid, strip, fan, patch with holes, n-gon, loose chain, joined or
// triangulated shapes; duplicated vertices and edges, zero-area faces,
// isolated vertices, loose edges), its vertex and edge selection, shape keys
// (some shorter or longer than the mesh), UVs and deform weights, one or two
// objects on that mesh with a random world matrix (singular, mirrored, flat,
// scaled), a scene with its view layer, bases and the settings group
// "ppTarnixS" (present, absent or of another type), and three contexts: a
// window with a 3D view (and maybe a node editor), a window without one, and
// no window at all.
//
// Vertex positions are finite and bounded (|x| below about 1e4), so that a
// non-finite position after a call is the module's doing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/curve_builder.h"
#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"
#include "tests/host/view_builder.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace fuzz {

// Deterministic bulk randomness seeded from the input: the input decides
// the structure, this stream the many small values (noise, selection bits).
class Stream {
 public:
  explicit Stream(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
  float sym() { return unit() * 2.0f - 1.0f; }                                                 // [-1, 1)

 private:
  std::uint64_t s_;
};

// One context of the file and what it holds.
struct ContextRec {
  th::Rec ctx;
  th::Rec window;  // empty: none
  th::Rec screen;  // empty: none
  bool has_view3d = false;
};

struct FuzzFile {
  th::Host host;
  th::ViewBuilder views{host};

  // The mesh; has_data false leaves the objects without mesh data.
  th::MeshRecs mesh;
  bool has_data = true;
  std::vector<std::array<int, 2>> edges;       // MEdge v1, v2 as laid out
  std::vector<std::vector<int>> polys;         // corners of each MPoly
  std::vector<int> selected;                   // vertices with SELECT
  std::vector<int> key_totelem;                // per key block

  th::Rec objects[2];  // objects[1] (maybe empty) shares the mesh, parented to objects[0]
  int object_count = 1;

  th::Rec main, scene, layer, legacy_base;
  std::vector<th::Rec> bases;
  th::Rec settings_root;  // the scene's ID.properties at build time (host heap), or empty

  // The vertex, edge, polygon, loop and shape-key arrays, each a heap block
  // of exactly its size, so that AddressSanitizer sees a read or a write
  // past any of them.
  std::vector<std::unique_ptr<std::byte[]>> exact_blocks;
  th::Rec exact_array(std::size_t count, std::size_t elem_size);

  th::View3DFile view;     // the 3D view's window, screen, area, regions and RegionView3D
  th::Rec node_region;     // a node editor's window region, or empty
  ContextRec contexts[3];  // 0: the 3D view, 1: a window without one, 2: no window

  // The curve object of fuzz_curve.cpp (empty Recs without one): splines of
  // every kind, a key in Blender 2.80's layout, a damaged one or none.
  th::CurveRecs curve;
  th::Rec curve_object;
  int curve_key = -1;  // the key block the module reads positions from, -1: BPoint.vec
  bool curve_refused = false;  // its active key block does not fit: nothing may change

  FuzzFile() = default;
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;
  ~FuzzFile();  // frees the property tree still hanging off the scene
};

// Builds the file from the start of the input.
void build_file(FuzzedDataProvider& in, FuzzFile& f);

// The largest |coordinate| of a vertex of the mesh (MVert.co and every key
// block) as it is now, in world space through obmat (16 floats, row 3 the
// translation); NaN when one is not a number.
double world_extent(const FuzzFile& f, const float obmat[16]);

}  // namespace fuzz
