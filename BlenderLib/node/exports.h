// The node-tree hooks the script side calls when a node or a link of the
// custom node tree is added or removed. Declared for the tests.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void Δ十十一一node(bContext* C, bNode* node, bool added);
TARNIX_EXPORT void Δ十十一一link(bContext* C, bNodeLink* link, bool added);
