// One table lookup: the cosine, sine, arc cosine and square of arguments
// spread over (0, 1), every row and column of the tables reached, and over
// the angles of an arc's samples (some of them past 1, where the library
// answers); the time per lookup.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "KestoLib/math/lut.h"

namespace {

constexpr int argument_count = 4096;

// Arguments in (0, 1) in an order that jumps between rows.
const std::vector<float>& table_arguments() {
  static const std::vector<float> args = [] {
    std::vector<float> a;
    for (int i = 0; i < argument_count; ++i) {
      const unsigned k = (static_cast<unsigned>(i) * 2654435761u) % 999983u;
      a.push_back(0.0000005f + static_cast<float>(k) * 1e-6f);
    }
    return a;
  }();
  return args;
}

void set_per_lookup(benchmark::State& state, std::size_t lookups) {
  state.counters["per lookup"] = benchmark::Counter(static_cast<double>(lookups),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_TableLookup(benchmark::State& state, const lut_table* table) {
  const std::vector<float>& args = table_arguments();
  for (auto _ : state) {
    float sum = 0.0f;
    for (float a : args) sum += lut_lookup(*table, a);
    benchmark::DoNotOptimize(sum);
  }
  set_per_lookup(state, args.size());
}

// The sampler's arguments: m x (2 / 5000), the angles of an arc of two
// radians in 5000 steps; half of them lie past 1.
void BM_TableLookupArcAngles(benchmark::State& state) {
  const int steps = 5000;
  const float step = 2.0f / static_cast<float>(steps);
  for (auto _ : state) {
    float sum = 0.0f;
    for (int m = 1; m < steps; ++m) sum += lut_lookup(lut_cos, static_cast<float>(m) * step);
    benchmark::DoNotOptimize(sum);
  }
  set_per_lookup(state, steps - 1);
}

BENCHMARK_CAPTURE(BM_TableLookup, cos, &lut_cos);
BENCHMARK_CAPTURE(BM_TableLookup, sin, &lut_sin);
BENCHMARK_CAPTURE(BM_TableLookup, acos, &lut_acos);
BENCHMARK_CAPTURE(BM_TableLookup, square, &lut_square);
BENCHMARK(BM_TableLookupArcAngles);

}  // namespace
