// Reads Object.type, .data, .shapenr and the mesh through the collector
// (path_collect.h) and the position rule (mesh_positions.h); writes
// KeyBlock.data within totelem or MVert.co of the paired vertices only.
#include "tools/焊接/bridge_weld.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/path_collect.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/math/unit_cross.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr const char* weld_source_file = "焊接";
constexpr int line_too_few_rows = 30;

// The rows come from the collector over the same mesh, so every index is a
// vertex of positions.
const 卍Vector& position_of(const std::vector<卍Vector>& positions, int v) {
  assert(v >= 0 && static_cast<std::size_t>(v) < positions.size() &&
         "row vertex outside the mesh; rows and positions must come from the same mesh");
  if (v < 0 || static_cast<std::size_t>(v) >= positions.size()) return zero_vec;
  return positions[at(v)];
}

// The remaining candidate nearest to a, strictly closer than
// weld_search_distance; -1 when none is.
int nearest_candidate(const std::vector<卍Vector>& candidates, const 卍Vector& a) {
  float best = weld_search_distance;
  int chosen = -1;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const float d = vec_length(vec_sub3(candidates[c], a));
    if (d < best) {
      best = d;
      chosen = static_cast<int>(c);
    }
  }
  return chosen;
}

void append_result(int mode, const 卍Vector& a, const 卍Vector& partner, std::vector<卍Vector>& r_results) {
  switch (mode) {
    case weld_to_first:
      r_results.push_back(a);
      break;
    case weld_to_midpoint:
      r_results.push_back(vec_from_float3((a.x + partner.x) * 0.5f, (a.y + partner.y) * 0.5f,
                                          (a.z + partner.z) * 0.5f));
      break;
    case weld_to_second:
      r_results.push_back(partner);
      break;
    default:
      break;
  }
}

void write_row(const MeshPositionSource& source, const std::vector<int>& row, const std::vector<卍Vector>& results) {
  const std::size_t n = std::min(row.size(), results.size());
  for (std::size_t k = 0; k < n; ++k) {
    float* co = path_point_address(source, row[k]);
    if (co == nullptr) continue;
    co[0] = results[k].x;
    co[1] = results[k].y;
    co[2] = results[k].z;
  }
}

// Row 0 of a block: the chain's vertices in chain order.
const std::vector<int>& chain_of(const PathBlock& block) {
  static const std::vector<int> none;
  return block.path_rows.empty() ? none : block.path_rows[0];
}

}  // namespace

void weld_pair_rows(const std::vector<卍Vector>& positions, bool by_order, int mode,
                    const std::vector<int>& first_row, std::vector<int>& second_row,
                    std::vector<卍Vector>& r_results) {
  std::vector<卍Vector> candidates;
  candidates.reserve(second_row.size());
  for (const int v : second_row) candidates.push_back(position_of(positions, v));
  // One partner per pair position. A vertex listed twice in the second row
  // stays a candidate after it was taken, so the pairs can outnumber the
  // second row: the list covers the first row as well.
  std::vector<int> partners(std::max(first_row.size(), second_row.size()), -1);
  std::vector<int> matched;
  matched.reserve(second_row.size());
  r_results.clear();
  r_results.reserve(first_row.size());

  for (std::size_t i = 0; i < first_row.size(); ++i) {
    if (candidates.empty() || second_row.empty()) break;
    const 卍Vector& a = position_of(positions, first_row[i]);
    卍Vector partner;
    if (by_order) {
      if (i >= candidates.size()) break;
      partner = candidates[i];
    } else {
      const int m = nearest_candidate(candidates, a);
      if (m < 0) break;
      const int v = second_row[at(m)];
      partners[i] = v;
      partner = candidates[at(m)];
      // A vertex is taken once; a second listing of it stays available.
      if (vector_push_unique_int(v, matched)) {
        erase_unordered(m, candidates);
        erase_unordered(m, second_row);
      }
    }
    append_result(mode, a, partner, r_results);
  }
  if (!by_order) second_row = std::move(partners);
}

void weld_write_results(Object* ob, const std::vector<int>& first_row, const std::vector<int>& second_row,
                        const std::vector<卍Vector>& results) {
  if (results.empty()) return;
  const MeshPositionSource source = mesh_position_source(ob);
  write_row(source, first_row, results);
  write_row(source, second_row, results);
}

void bridge_weld(Object* ob, bool by_order, bool reverse_both, bool reverse_second, int mode) {
  i集一一选线(ob, &网传G, 0, false);
  if (网传G.i路径数 < 2) {
    plat_printf("卍网点传递.Print:\n");
    report_assert_failure("网传G.网边Γ.V首网点排_.size()!=2", "◆", "true", line_too_few_rows, U8("Δ桥焊接"),
                          weld_source_file, nullptr);
    return;
  }

  // Only the first two chains take part.
  const std::vector<卍Vector> positions = ob_vertex_positions(ob, false);
  std::vector<int> first_row = chain_of(网传G.blocks[0]);
  std::vector<int> second_row = chain_of(网传G.blocks[1]);
  if (reverse_both) {
    std::reverse(first_row.begin(), first_row.end());
    std::reverse(second_row.begin(), second_row.end());
  } else if (reverse_second) {
    std::reverse(second_row.begin(), second_row.end());
  }

  std::vector<卍Vector> results;
  weld_pair_rows(positions, by_order, mode, first_row, second_row, results);
  weld_write_results(ob, first_row, second_row, results);
}
