// The curve part of a fuzz file (fuzz_curve.cpp) and the checks of the
// calls that change a curve object: the even respacing and origin to
// selection.
#pragma once

#include <string>
#include <vector>

#include "tests/fuzz/fuzz_file.h"

namespace fuzz {

// Reads the curve's kind from the input (none, no key, a key with its
// active block, a key without one, a damaged key, no curve data); the
// splines (poly, NURBS, Bezier; one or two rows; no point array), points,
// selection, object type and world matrix come from rnd. Builds f.curve,
// f.curve_object, f.curve_key and f.curve_refused.
void build_curve(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f);

// A record of the curve and the bytes of it the module may write: the
// BPoints' x, y, z (elements of 36 bytes), the x, y, z of the BPoint
// elements of the key block positions are read from; nothing else.
struct CurveSpan {
  th::Rec rec;
  std::string what;
  std::vector<th::Field> writable;
  std::size_t elem_size = 0;
};
std::vector<CurveSpan> curve_spans(const FuzzFile& f);

// The curve's bytes and world positions as of the last check.
class CurveWatch {
 public:
  explicit CurveWatch(const FuzzFile& f);
  // After the respacing: only x, y, z of selected BPoints changed, finite.
  void check_respaced(const std::string& call);
  // After origin to selection: a curve object's non-Bezier points keep
  // their world place through its new world matrix, a rotation; another
  // type got the identity and kept its points; a refused curve (no data, a
  // key that does not fit) changed nothing.
  void check_origin(const std::string& call);

 private:
  struct Point {
    float* co;  // by the module's position rule
  };
  std::vector<float> world() const;
  void check_spans(const std::string& call, bool points_may_move, bool only_selected) const;
  void rebase();

  const FuzzFile& f_;
  std::vector<Point> points_;
  std::vector<std::vector<std::byte>> bytes_;  // of curve_spans(f_)
  std::vector<std::byte> object_;
  std::vector<float> world_;  // x, y, z of every point in the world
};

}  // namespace fuzz
