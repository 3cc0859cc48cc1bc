// The vertex-chain collection (with rows, forward off, into the module's
// path set) on square grids of about 10k, 100k and 1M vertices whose
// selection is the boundary of a patch covering all but the grid's outer
// ring, against a plain pass over the same MVert, MEdge and MLoop arrays.
// Each collection rebuilds the topology of the whole mesh, as a tool start
// does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/mesh_topology.h"
#include "BlenderLib/mesh/path_collect.h"
#include "BlenderLib/mesh/path_set.h"
#include "tests/host/mesh_builder.h"

namespace {

struct GridMesh {
  th::Host host;
  th::MeshRecs mesh;
  th::Rec ob;
};

// A side x side grid of vertices, built once per size.
GridMesh& grid_mesh(int side) {
  static std::map<int, std::unique_ptr<GridMesh>> meshes;
  std::unique_ptr<GridMesh>& m = meshes[side];
  if (!m) {
    m = std::make_unique<GridMesh>();
    const int nx = side - 1;
    m->mesh = th::make_mesh(m->host, "Grid", th::grid_desc(nx, nx));
    m->ob = th::make_mesh_object(m->host, "Grid", m->mesh);
    th::select_verts(m->mesh, th::grid_patch_boundary(nx, 1, 1, nx - 2));
  }
  return *m;
}

void set_counters(benchmark::State& state, const GridMesh& m) {
  state.counters["verts"] = static_cast<double>(m.mesh.totvert);
  state.counters["ns/vert"] = benchmark::Counter(static_cast<double>(m.mesh.totvert),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.SetComplexityN(m.mesh.totvert);
}

void BM_CollectPathsWithRows(benchmark::State& state) {
  GridMesh& m = grid_mesh(static_cast<int>(state.range(0)));
  Object* ob = m.ob.as<Object>();
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const int paths = i集冂选线(ob, &网传G, true, false);
    benchmark::DoNotOptimize(paths);
    if (paths != 4) {
      state.SkipWithError("the patch boundary did not give four paths");
      break;
    }
  }
  // Four paths of side - 2 vertices, each with as many rows.
  for (const PathBlock& block : 网传G.blocks) {
    if (block.path_rows.size() != static_cast<std::size_t>(side - 2)) state.SkipWithError("rows missing");
  }
  set_counters(state, m);
}

void BM_PlainPassOverArrays(benchmark::State& state) {
  GridMesh& m = grid_mesh(static_cast<int>(state.range(0)));
  const Mesh* me = m.mesh.mesh.as<Mesh>();
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (int i = 0; i < me->totvert; ++i) {
      sum += static_cast<std::uint64_t>(me->mvert[i].flag & SELECT);
      sum += static_cast<std::uint64_t>(me->mvert[i].co[0] > 0.5f);
    }
    for (int i = 0; i < me->totedge; ++i) {
      sum += static_cast<std::uint64_t>(me->medge[i].v1) + static_cast<std::uint64_t>(me->medge[i].v2);
    }
    for (int i = 0; i < me->totloop; ++i) sum += static_cast<std::uint64_t>(me->mloop[i].v);
    benchmark::DoNotOptimize(sum);
  }
  set_counters(state, m);
}

// The parts of a collection on their own: the two topology builds, and the
// grouping of the selection (with its adjacency build).
void BM_TopologyBuilds(benchmark::State& state) {
  GridMesh& m = grid_mesh(static_cast<int>(state.range(0)));
  Object* ob = m.ob.as<Object>();
  for (auto _ : state) {
    build_vertex_adjacency(ob);
    build_mesh_topology(ob, true);
    benchmark::ClobberMemory();
  }
  set_counters(state, m);
}

void BM_GroupSelection(benchmark::State& state) {
  GridMesh& m = grid_mesh(static_cast<int>(state.range(0)));
  Object* ob = m.ob.as<Object>();
  for (auto _ : state) benchmark::DoNotOptimize(group_selected_vertices(ob).size());
  set_counters(state, m);
}

// Grid sides: 100 x 100, 316 x 316 and 1000 x 1000 vertices.
BENCHMARK(BM_PlainPassOverArrays)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_TopologyBuilds)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSelection)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectPathsWithRows)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
