// The full check of the table lookup's digits (minutes; not part of the
// test run): for every float in (0, 1) the first two decimals computed from
// its bits against those "%f" prints, and for every float in (-1, 1) the
// lookup of each of the four tables against the lookup that reads the
// printed text. Prints the number of values compared and of mismatches (the
// first few of them); exits with 1 on any mismatch.
//
//   tarnix_lut_check [threads]      (default 6)
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "KestoLib/math/lut.h"
#include "tests/math/lut_printed_reference.h"

namespace {

// The largest float below 1.
constexpr std::uint32_t below_one_bits = 0x3F7FFFFFu;
constexpr std::uint32_t sign_bit = 0x80000000u;
constexpr int reported_mismatches = 10;

struct Tally {
  std::atomic<std::uint64_t> compared{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex print;
};

void report(Tally& tally, const char* what, std::uint32_t bits, double got, double want) {
  const std::uint64_t n = tally.mismatches.fetch_add(1) + 1;
  if (n > reported_mismatches) return;
  std::lock_guard<std::mutex> lock(tally.print);
  std::printf("  mismatch: %s of %a (bits %08x): %.9g, printed %.9g\n", what,
              static_cast<double>(std::bit_cast<float>(bits)), bits, got, want);
}

// bits from first to last (inclusive) split over the threads; each value
// is handed to check(bits), which returns the comparisons it made.
template <class Check>
void run_over(std::uint32_t first, std::uint32_t last, int threads, Check check, Tally& tally) {
  std::vector<std::thread> workers;
  const std::uint64_t count = std::uint64_t{last} - first + 1;
  for (int t = 0; t < threads; ++t) {
    const std::uint64_t begin = first + count * static_cast<std::uint64_t>(t) / static_cast<std::uint64_t>(threads);
    const std::uint64_t end = first + count * static_cast<std::uint64_t>(t + 1) / static_cast<std::uint64_t>(threads);
    workers.emplace_back([=, &tally] {
      std::uint64_t compared = 0;
      for (std::uint64_t b = begin; b < end; ++b) compared += check(static_cast<std::uint32_t>(b));
      tally.compared.fetch_add(compared);
    });
  }
  for (std::thread& w : workers) w.join();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::atoi(argv[1]) : 6;
  if (threads < 1) {
    std::fprintf(stderr, "usage: %s [threads]\n", argv[0]);
    return 2;
  }
  std::printf("threads: %d\n", threads);

  // The two decimals of every float in (0, 1).
  Tally digits;
  auto start = std::chrono::steady_clock::now();
  run_over(
      1u, below_one_bits, threads,
      [&digits](std::uint32_t bits) {
        const float a = std::bit_cast<float>(bits);
        const lut_decimals got = lut_printed_decimals(a);
        const lut_decimals want = lut_reference::printed_decimals(a);
        if (got.first != want.first || got.second != want.second) {
          report(digits, "decimals (first * 10 + second)", bits, got.first * 10 + got.second,
                 want.first * 10 + want.second);
        }
        return 1;
      },
      digits);
  std::printf("decimals of every float in (0, 1): %llu values compared, %llu mismatches (%.0f s)\n",
              static_cast<unsigned long long>(digits.compared.load()),
              static_cast<unsigned long long>(digits.mismatches.load()), seconds_since(start));

  // The lookups of every float in (-1, 1), both zeros included: four
  // tables, each result compared bit for bit.
  const lut_table* const tables[] = {&lut_sin, &lut_cos, &lut_acos, &lut_square};
  const char* const names[] = {"sin", "cos", "acos", "square"};
  Tally lookups;
  start = std::chrono::steady_clock::now();
  auto check_lookups = [&](std::uint32_t bits) {
    const float v = std::bit_cast<float>(bits);
    for (int t = 0; t < 4; ++t) {
      const float got = lut_lookup(*tables[t], v);
      const float want = lut_reference::printed_lookup(*tables[t], v);
      if (!same_bits(got, want)) report(lookups, names[t], bits, got, want);
    }
    return 4;
  };
  run_over(0u, below_one_bits, threads, check_lookups, lookups);
  run_over(sign_bit, sign_bit | below_one_bits, threads, check_lookups, lookups);
  std::printf("lookups of every float in (-1, 1), four tables: %llu lookups compared, %llu mismatches (%.0f s)\n",
              static_cast<unsigned long long>(lookups.compared.load()),
              static_cast<unsigned long long>(lookups.mismatches.load()), seconds_since(start));

  return digits.mismatches.load() == 0 && lookups.mismatches.load() == 0 ? 0 : 1;
}
