#include "KestoLib/math/respace.h"

#include <cmath>
#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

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
  return respace_measure_in_place(V丅_点copyG);
}

bool respace_measure_in_place(const std::vector<卍Vector>& p) {
  const int n = static_cast<int>(p.size());
  V冖每段实G.resize(static_cast<std::size_t>(n));
  respace_cumulative_lengths.resize(static_cast<std::size_t>(n));
  respace_segment_vectors.resize(static_cast<std::size_t>(n > 0 ? n - 1 : 0));

  if (n < 2) {
    plat_printf("★★ ii～点数 ＜ 2= %d\n", n);
  } else {
    // Plain pointers: the stores below would otherwise make the compiler
    // load every list's start again (the module is built without strict
    // aliasing).
    const 卍Vector* const points = p.data();
    卍Vector* const backs = respace_segment_vectors.data();
    float* const lengths = V冖每段实G.data();
    float* const cumulative = respace_cumulative_lengths.data();
    int i = 1;
#if defined(__SSE2__)
    // Four segments at once, each lane the single steps below in the same
    // order; the running lengths are then summed one by one in list order.
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    for (; i + 3 < n; i += 4) {
      __m128 b[4];
      for (int k = 0; k < 4; k++) {
        b[k] = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(&points[i + k - 1].x), _mm_loadu_ps(&points[i + k].x)), xyz);
        _mm_storeu_ps(&backs[i + k - 1].x, b[k]);
      }
      _MM_TRANSPOSE4_PS(b[0], b[1], b[2], b[3]);
      const __m128 squared =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(b[0], b[0]), _mm_mul_ps(b[1], b[1])), _mm_mul_ps(b[2], b[2]));
      _mm_storeu_ps(&lengths[i], _mm_sqrt_ps(squared));
    }
    float total = 0.0f;
    for (int k = 1; k < i; k++) {
      total += lengths[k];
      cumulative[k] = total;
    }
#else
    float total = 0.0f;
#endif
    for (; i < n; i++) {
      const 卍Vector back{points[i - 1].x - points[i].x, points[i - 1].y - points[i].y,
                         points[i - 1].z - points[i].z, 0.0f};
      backs[i - 1] = back;
      // vec_length's float sum and square root.
      const float length = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z);
      lengths[i] = length;
      total += length;
      cumulative[i] = total;
    }
  }

  if (p.empty()) {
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
