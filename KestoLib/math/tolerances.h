// Tolerances shared by the module's geometry.
#pragma once

// A squared length below this counts as zero for cross products and
// directions: float noise of unit-scale coordinates, not a real direction.
inline constexpr float geo_zero_length_squared = 1e-7f;

// A vector shorter than this is not normalised and becomes zero: dividing
// by so small a length would turn rounding noise into a unit vector (and a
// zero length into NaN).
inline constexpr float geo_min_normalize_length = 1e-6f;
