// The host's doubly linked lists (ListBase of elements that begin with
// next and prev): the routine the module needs to take an element out.
//
// Reads and writes ListBase.first and .last and the next / prev of the
// element's neighbours; the element itself is left as it is.
#pragma once

#include "BlenderLib/blender/dna/dna_list.h"

// Takes elem out of list: its neighbours are joined and list's first and
// last follow. elem keeps its own next and prev and is not freed. A NULL
// elem does nothing.
//   list  the list head elem is linked into
//   elem  an element of list (a record that begins with next, prev) or NULL
void listbase_unlink(ListBase* list, void* elem);
