// Reads and writes ListBase.first / .last and the Link.next / .prev of the
// unlinked element's neighbours; nothing else.
#include "BlenderLib/blender/blenlib/listbase.h"

void listbase_unlink(ListBase* list, void* elem) {
  if (elem == nullptr) return;
  Link* link = static_cast<Link*>(elem);
  if (link->next != nullptr) link->next->prev = link->prev;
  if (link->prev != nullptr) link->prev->next = link->next;
  if (list->last == link) list->last = link->prev;
  if (list->first == link) list->first = link->next;
}
