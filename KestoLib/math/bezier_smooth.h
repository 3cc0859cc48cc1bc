// Smooth cubic Bezier handles through the nodes of a curve, and the samples
// of its sections.
//
// The handles of a node are derived from its two neighbours: their common
// tangent is the direction of the chord between two points at equal
// distance from the node, one on each arm, and their lengths follow the
// one-third rule on straight and gently bent runs (a third of the distance
// to the neighbour) and shrink toward zero as the run turns back on itself.
// The end nodes get handles that mirror the neighbour's.
//
// Geometry is in world space; only x, y and z of the handle fields and of
// the samples are written. Coincident neighbours give zero directions and
// zero handles, never NaN; non-finite positions are passed through.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <vector>

#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/math/vector.h"

// The section cases of bezier_smooth_three_points.
enum : int {
  bezier_case_first = 0,   // A is the curve's first node: handles of B and A, section A to B
  bezier_case_middle = 1,  // handles of B, section A to B
  bezier_case_last = 2,    // C is the curve's last node: handles of C (B kept), section B to C
};

// Scratch of 贝兹3, one set for the module, kept between calls.
// smoothing_nodes: previous, middle and next node of the current section.
// section_sample_counts: samples per section. Entries that exist keep their
// value when a later curve is built, so the counts are shared by every
// curve and by the handle tool's rebuild; callers that want other counts
// set them here.
// section_samples: the samples of each section.
extern constinit std::vector<CurveNode*> smoothing_nodes;
extern constinit std::vector<int> section_sample_counts;
extern constinit std::vector<std::vector<卍Vector>> section_samples;

// Sets the handles of one node (and of an end node) and samples one section.
// Inputs:
//   section_case  bezier_case_first, bezier_case_middle or bezier_case_last;
//                 any other value leaves nodes and out's points untouched
//                 after sizing out
//   n             samples of the section; below 1 the handles are set and
//                 out is left empty
//   nodes         3 pointers A, B, C (consecutive nodes of one curve)
// Outputs:
//   out           n points, world space: the section from s = 1/n to s = 1
//                 (its start node is not among them, its end node is last)
void bezier_smooth_three_points(const int* section_case, const int* n, std::vector<CurveNode*>& nodes,
                                std::vector<卍Vector>& out);

// Rebuilds the handles of every node of curve and its sample list.
// Inputs:
//   samples_per_section  the count of sections that have none yet in
//                        section_sample_counts
// Outputs:
//   curve.samples        node 0 followed by the samples of each section,
//                        1 + the sum of the section counts points; a curve of
//                        two nodes gives the two positions, a straight segment
// Fewer than 2 nodes: an assertion report, and nothing changes.
void 贝兹3(卍贝兹2次& curve, const int* samples_per_section);

// What 贝兹3 does for sections first to last only (0 <= first <= last <=
// isize - 2): the handles it sets in those sections' steps and their
// samples, written where 贝兹3 puts them (with sample 0 when first is 0).
// The same bits as 贝兹3 wherever the positions and factors of the nodes
// the other sections' steps read are those of the curve's last 贝兹3.
// Precondition: at least 3 nodes; section_sample_counts and curve.samples
// as that 贝兹3 left them.
void bezier_smooth_sections(卍贝兹2次& curve, int first, int last);
