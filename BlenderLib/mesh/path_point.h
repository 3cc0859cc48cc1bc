// One vertex of an edited path: where its position lives in the host's
// mesh or shape-key data, and the links the curve tools hang on the ends
// of a path. Holds no host record type, so that the curve records of the
// core library can point at it.
#pragma once

#include "KestoLib/math/vector.h"

struct PathBlock;

struct PathPoint {
  int vertex_index = -1;  // set for the selected-vertex list only
  int tag = -1;           // -1 in every copy
  // x, y, z of the vertex in object space: in the active KeyBlock's data or
  // MVert.co; NULL when the vertex has no position to point at.
  float* coords = nullptr;
  PathPoint* joint_point = nullptr;  // path ends: the point at the same joint on the neighbouring path
  PathPoint* other_end = nullptr;    // path ends: the point at the path's other end
  PathBlock* owner_block = nullptr;  // path ends: the block holding the point

  PathPoint() = default;
  PathPoint(const PathPoint& source)
      : vertex_index(source.vertex_index),
        coords(source.coords),
        joint_point(source.joint_point),
        other_end(source.other_end),
        owner_block(source.owner_block) {}
  PathPoint& operator=(const PathPoint& source) {
    vertex_index = source.vertex_index;
    tag = -1;
    coords = source.coords;
    joint_point = source.joint_point;
    other_end = source.other_end;
    owner_block = source.owner_block;
    return *this;
  }
};

// Writes v's x, y and z through p.coords (nothing for NULL coords).
// Result: p. Inline: the applies write every path point through it.
inline PathPoint& path_point_set_position(PathPoint& p, const 卍Vector& v) {
  if (p.coords == nullptr) return p;
  p.coords[0] = v.x;
  p.coords[1] = v.y;
  p.coords[2] = v.z;
  return p;
}

// The position p.coords points at, object space; zero for NULL coords.
卍Vector path_point_position(const PathPoint& p);
