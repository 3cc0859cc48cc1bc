// How the generic point routines (even respacing, plane projection) read and
// write the position of one element of the list they rewrite.
//
// point_access<T> provides
//   static 卍Vector position(const T& p);           x, y, z of p, w 0
//   static void set_position(T& p, const 卍Vector& v);  writes x, y, z only
// The core library specialises it for 卍Vector. Records that only point at
// a position held elsewhere (the path points of the host data, which address
// mesh or shape-key coordinates) are specialised beside their own type, so
// that the core never sees a host record.
#pragma once

#include "KestoLib/math/vector.h"

template <class T>
struct point_access;

template <>
struct point_access<卍Vector> {
  static 卍Vector position(const 卍Vector& p) { return {p.x, p.y, p.z, 0.0f}; }
  // w is left as it was: a list of points may carry something there.
  static void set_position(卍Vector& p, const 卍Vector& v) {
    p.x = v.x;
    p.y = v.y;
    p.z = v.z;
  }
};
