// 卍贝兹2次: the curve record of one edge path, a growable array of curve
// nodes (the draggable handle points of a smooth Bezier laid over the path)
// with the curve's node flags, samples, colour and the two draw sets that
// carry its handles and its polyline to the overlay. CurveNode is its
// element. Everything is in world space.
//
// Storage grows by whole blocks: an append into a full array makes room for
// 10 more nodes, a resize past the capacity for n + 10; shrinking keeps the
// storage, and a later growth within it resets the nodes it brings back.
// When the storage is replaced every pointer into it (joined_node,
// other_end, a position pointer of the tools) becomes invalid, so links are
// set after the build that sizes the array.
//
// A node that does not exist is stood in for by dummy_curve_node: a bad
// index is reported on the console and the dummy handed out. Callers write
// through what they get, so the dummy keeps what was written into it.
//
// Core library: uses nothing of BlenderLib or the tools. The path point a
// node sits on is a host-data record; the core only carries its address.
#pragma once

#include "KestoLib/container/bool2.h"
#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"
#include "KestoLib/画画/palette.h"

struct PathPoint;
struct 卍贝兹2次;

struct CurveNode {
  int index = -1;                  // the node's position in its array; -1 until the array sets it
  卍Vector position{};             // w 0
  卍Vector in_handle_point{};      // position + in_handle
  卍Vector out_handle_point{};     // position + out_handle
  卍Vector in_handle{};            // toward the previous node
  卍Vector out_handle{};           // toward the next node
  float in_weight = 1.0f;          // factor of in_handle in the section ending here
  float out_weight = 1.0f;         // factor of out_handle in the section starting here
  CurveNode* joined_node = nullptr;  // end nodes: the end node of the neighbouring path's curve
  CurveNode* other_end = nullptr;    // end nodes: the node at the curve's other end
  卍贝兹2次* owner = nullptr;        // end nodes: the record holding the node
  PathPoint* path_point = nullptr;   // end nodes: the first or last point of the path
};

// Stands in for every node that does not exist; writable.
extern constinit CurveNode dummy_curve_node;

struct 卍贝兹2次 {
  char* name = nullptr;  // C-heap text owned by the record, printed in the reports; NULL in the module's records
  int isize = 0;         // nodes in the array
  int size一 = -1;       // isize - 1
  int capacity = 0;      // nodes the storage holds
  int placed_nodes = 0;  // recorded by the curve build
  int sample_count = 0;  // recorded by the curve build: (placed_nodes - 1) x segments per section
  CurveNode* nodes = nullptr;  // C-heap storage of capacity nodes; NULL while capacity is 0
  卍Bool2 node_flags;
  std::vector<卍Vector> samples;
  卍Vector colour = colour_steel_blue;
  PointDrawSet handle_set;
  LineDrawSet line_set;

  // Globals of this type must be built after the palette (tier
  // TARNIX_INIT_CORE_DERIVED or later).
  卍贝兹2次() = default;
  // A copy owns copies of the name and nodes; links of the source's end
  // nodes into the source itself (other_end, owner) are pointed at the copy.
  卍贝兹2次(const 卍贝兹2次& source);
  卍贝兹2次& operator=(const 卍贝兹2次& source);
  // A move takes the storage over (node addresses stay valid) and leaves the
  // source empty; owner links are pointed at the new record.
  卍贝兹2次(卍贝兹2次&& source) noexcept;
  卍贝兹2次& operator=(卍贝兹2次&& source) noexcept;
  // Frees the name and the node storage, then the draw sets, samples and flags.
  ~卍贝兹2次();
};

// Puts rec into the constructed state, freeing what it held: no name, no
// nodes, no storage, empty flags and samples, colour_steel_blue, default
// draw sets.
void bezier2_construct(卍贝兹2次& rec);

// Node i (0 to size一). An empty array, i < 0 and i > size一 are reported on
// the console and give dummy_curve_node.
CurveNode* bezier2_at(卍贝兹2次& rec, const int& i);
const CurveNode* bezier2_at(const 卍贝兹2次& rec, const int& i);

// The newest node, index size一; an empty array is reported and gives
// dummy_curve_node.
CurveNode* bezier2_front(卍贝兹2次& rec);
const CurveNode* bezier2_front(const 卍贝兹2次& rec);

// Address of isize, for callers that keep an eye on the count.
const int* bezier2_count_ref(const 卍贝兹2次& rec);

// Appends a default node at x, y, z of p with index = the old isize.
// A full (or storage-less) array first grows to isize + 10 nodes.
void bezier2_append(卍贝兹2次& rec, const 卍Vector& p);

// Makes the array n nodes long: past the capacity the storage grows to
// n + 10 nodes; the nodes from the old isize to n - 1 are reset to the
// defaults with their own index. Shrinking only lowers isize and size一. A
// negative n is taken as 0.
void bezier2_resize(卍贝兹2次& rec, const int& n);

// The defaults: index -1, weights 1, everything else zero or NULL.
void curve_node_construct(CurveNode& node);
// position := x, y, z of p. Returns node.
CurveNode& curve_node_set_position(CurveNode& node, const 卍Vector& p);
