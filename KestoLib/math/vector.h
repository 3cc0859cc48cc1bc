// The module's point, direction and colour value, its constructors and the
// few vector operations the rest of the module calls.
//
// Layering: the core library (KestoLib) uses nothing of BlenderLib or tools,
// and of platform only the console and the heap. It never sees a host record.
//
// Geometric operations read and write x, y and z only; w (0 for points and
// directions, alpha for colours) is carried along by whole-value copies.
#pragma once

#include <vector>

struct 卍Vector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

static_assert(sizeof(卍Vector) == 16, "row caches are 16-byte heap blocks holding one 卍Vector");

// ---- Constants (never written) ----

inline constexpr 卍Vector zero_vec{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr 卍Vector axis_x{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr 卍Vector axis_y{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr 卍Vector axis_z{0.0f, 0.0f, 1.0f, 0.0f};

// Prototype rows of the draw sets: 2 to 5 copies of zero_vec, built at load
// and kept for the life of the process.
extern const std::vector<卍Vector> zero_points2;
extern const std::vector<卍Vector> zero_points3;
extern const std::vector<卍Vector> zero_points4;
extern const std::vector<卍Vector> zero_points5;

// ---- Constructors ----
// Points and directions: w = 0. Colours with alpha use vec_from_int4.

卍Vector vec_from_int3(int x, int y, int z);
卍Vector vec_from_int4(int x, int y, int z, int w);
卍Vector vec_from_float3(float x, float y, float z);
卍Vector vec_from_double3(double x, double y, double z);  // each rounded to float
卍Vector vec_from_xy(const float& x, const float& y);      // z = 0 (screen anchors)

// ---- Operations ----

// x, y, z of v times s, in place; w untouched. Returns v.
卍Vector& vec_scale(卍Vector& v, const float& s);

// x + y + z.
float vec_component_sum(const 卍Vector& v);

// Element-wise float sum of x, y, z in list order from zero; w = 0.
// An empty list gives zero_vec.
卍Vector vec_list_sum(const std::vector<卍Vector>& points);

// target[0..2] = x, y, z of source.
void vec_to_f3(const 卍Vector& source, float target[3]);

// x, y, z of source into target and target w = 0: a colour copied this way
// becomes a point. Returns target.
卍Vector& vec_copy(卍Vector& target, const 卍Vector& source);

// All four floats, alpha included. Returns target.
卍Vector& vec_copy4(卍Vector& target, const 卍Vector& source);

// All four floats set to 0.
void vec_zero(卍Vector& v);

// Euclidean length of x, y, z in single precision; w ignored.
float vec_length(const 卍Vector& v);
