#include "KestoLib/math/respace.h"

#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

constinit std::vector<卍Vector> V丅_点copyG;
constinit std::vector<float> V冖每段实G;
constinit std::vector<float> respace_cumulative_lengths;
constinit std::vector<卍Vector> respace_segment_vectors;

namespace {

// The source the reports name: the line-maths header.
constexpr const char* respace_source_path = "KestoLib/math/VRM_math_线";

}  // namespace

bool respace_measure(const std::vector<卍Vector>& points) {
  V丅_点copyG = points;
  const int n = static_cast<int>(V丅_点copyG.size());
  V冖每段实G.resize(static_cast<std::size_t>(n));
  respace_cumulative_lengths.resize(static_cast<std::size_t>(n));
  respace_segment_vectors.resize(static_cast<std::size_t>(n > 0 ? n - 1 : 0));

  if (n < 2) {
    plat_printf("★★ ii～点数 ＜ 2= %d\n", n);
  } else {
    const std::vector<卍Vector>& p = V丅_点copyG;
    float total = 0.0f;
    for (int i = 1; i < n; i++) {
      卍Vector& back = respace_segment_vectors[static_cast<std::size_t>(i - 1)];
      back = vec_from_float3(p[i - 1].x - p[i].x, p[i - 1].y - p[i].y, p[i - 1].z - p[i].z);
      const float length = vec_length(back);
      V冖每段实G[static_cast<std::size_t>(i)] = length;
      total += length;
      respace_cumulative_lengths[static_cast<std::size_t>(i)] = total;
    }
  }

  if (V丅_点copyG.empty()) {
    report_assert_failure("★★未集段", "◆", "V丅～点copyG.empty()", 454, U8("均点"), respace_source_path, nullptr);
    return false;
  }
  return true;
}

void respace_report_zero_segment() {
  plat_printf("◆ %s ----------行:%d ------ 文件:= %s\n", "\"★★V冖每段实G[i～点序]二二 0\"", 490,
              respace_source_path);
}

void 均点(const std::vector<卍Vector>& polyline, std::vector<卍Vector>& r_points) {
  respace_even_points(polyline, r_points);
}
