// Blender 2.80's node-tree records: bNodeTree, bNode, bNodeSocket and
// bNodeLink, 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_list.h"

struct bNode;
struct bNodeLink;

struct bNodeTree {
  ID id;
  char pad_152[16];
  char idname[64];  // the tree type's name
  char pad_232[232];
};
static_assert(offsetof(bNodeTree, id) == 0);
static_assert(offsetof(bNodeTree, idname) == 168);
static_assert(sizeof(bNodeTree) == 464);

struct bNodeSocket {
  bNodeSocket* next;
  bNodeSocket* prev;
  char pad_16[16];
  char identifier[64];
  char pad_96[200];
  bNodeLink* link;  // the link into an input socket
  char pad_304[48];
};
static_assert(offsetof(bNodeSocket, next) == 0);
static_assert(offsetof(bNodeSocket, prev) == 8);
static_assert(offsetof(bNodeSocket, identifier) == 32);
static_assert(offsetof(bNodeSocket, link) == 296);
static_assert(sizeof(bNodeSocket) == 352);

struct bNode {
  bNode* next;
  bNode* prev;
  char pad_16[8];
  IDProperty* prop;  // the node's ID-property group
  char pad_32[8];
  char idname[64];  // the node type's name
  char name[64];
  char pad_168[32];
  ListBase inputs;   // bNodeSocket
  ListBase outputs;  // bNodeSocket
  char pad_232[88];
  char label[64];
  char pad_384[96];
};
static_assert(offsetof(bNode, next) == 0);
static_assert(offsetof(bNode, prev) == 8);
static_assert(offsetof(bNode, prop) == 24);
static_assert(offsetof(bNode, idname) == 40);
static_assert(offsetof(bNode, name) == 104);
static_assert(offsetof(bNode, inputs) == 200);
static_assert(offsetof(bNode, outputs) == 216);
static_assert(offsetof(bNode, label) == 320);
static_assert(sizeof(bNode) == 480);

struct bNodeLink {
  bNodeLink* next;
  bNodeLink* prev;
  bNode* fromnode;
  bNode* tonode;
  bNodeSocket* fromsock;
  bNodeSocket* tosock;
  char pad_48[8];
};
static_assert(offsetof(bNodeLink, next) == 0);
static_assert(offsetof(bNodeLink, prev) == 8);
static_assert(offsetof(bNodeLink, fromnode) == 16);
static_assert(offsetof(bNodeLink, tonode) == 24);
static_assert(offsetof(bNodeLink, fromsock) == 32);
static_assert(offsetof(bNodeLink, tosock) == 40);
static_assert(sizeof(bNodeLink) == 56);
