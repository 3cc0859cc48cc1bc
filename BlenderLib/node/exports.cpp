// The node-tree hooks; their host fields are listed in node_mirror.h.
#include "BlenderLib/node/exports.h"

#include "BlenderLib/node/node_mirror.h"

TARNIX_EXPORT void Δ十十一一node(bContext* C, bNode* node, bool added) { node_mirror_node_changed(C, node, added); }

TARNIX_EXPORT void Δ十十一一link(bContext* C, bNodeLink* link, bool added) {
  node_mirror_link_changed(C, link, added);
}
