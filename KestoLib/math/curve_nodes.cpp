// 卍贝兹2次: node storage, lookups with their reports, copies and moves.
#include "KestoLib/math/curve_nodes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

constinit CurveNode dummy_curve_node{};

namespace {

// Nodes added to the storage beyond the count that made it grow, so that the
// appends that usually follow a build do not move the nodes each time.
constexpr int bezier2_growth = 10;

char* bezier2_name_copy(const char* name) {
  if (name == nullptr) return nullptr;
  const std::size_t n = std::strlen(name) + 1;
  char* text = static_cast<char*>(std::malloc(n));
  if (text != nullptr) std::memcpy(text, name, n);
  return text;
}

// A block of count default nodes from the C heap; NULL when none is to be had.
CurveNode* bezier2_allocate(int count) {
  auto* block = static_cast<CurveNode*>(std::malloc(static_cast<std::size_t>(count) * sizeof(CurveNode)));
  if (block != nullptr) std::uninitialized_value_construct_n(block, static_cast<std::size_t>(count));
  return block;
}

// Replaces the storage by one of new_capacity nodes holding nodes 0 to
// isize - 1 in order. False (nothing changed) when the heap has no block.
bool bezier2_grow(卍贝兹2次& rec, int new_capacity) {
  CurveNode* block = bezier2_allocate(new_capacity);
  if (block == nullptr) {
    plat_printf("★★★卍贝兹2次: no memory for %d nodes, name=%s\n", new_capacity, text_or_null(rec.name));
    return false;
  }
  if (rec.isize > 0) std::copy_n(rec.nodes, rec.isize, block);
  std::free(rec.nodes);
  rec.nodes = block;
  rec.capacity = new_capacity;
  return true;
}

void bezier2_free_storage(卍贝兹2次& rec) {
  if (rec.capacity > 0) std::free(rec.nodes);
  rec.nodes = nullptr;
  rec.capacity = 0;
}

// Links of the end nodes that point into from's own storage or at from
// itself now point at the same place in to.
void bezier2_rebase_links(const 卍贝兹2次& from, const CurveNode* from_nodes, 卍贝兹2次& to) {
  // std::less: links may point anywhere, and only it orders unrelated addresses.
  const std::less<const CurveNode*> before;
  const auto rebase = [&](CurveNode*& link) {
    if (!before(link, from_nodes) && before(link, from_nodes + from.capacity)) link = to.nodes + (link - from_nodes);
  };
  for (int i = 0; i < to.isize; ++i) {
    CurveNode& node = to.nodes[i];
    if (from_nodes != nullptr) {
      rebase(node.joined_node);
      rebase(node.other_end);
    }
    if (node.owner == &from) node.owner = &to;
  }
}

// Takes over everything source holds; source is left empty and unnamed.
void bezier2_take(卍贝兹2次& to, 卍贝兹2次& source) {
  to.name = std::exchange(source.name, nullptr);
  to.isize = std::exchange(source.isize, 0);
  to.size一 = std::exchange(source.size一, -1);
  to.capacity = std::exchange(source.capacity, 0);
  to.placed_nodes = std::exchange(source.placed_nodes, 0);
  to.sample_count = std::exchange(source.sample_count, 0);
  to.nodes = std::exchange(source.nodes, nullptr);
  to.node_flags = std::move(source.node_flags);
  to.samples = std::exchange(source.samples, {});
  to.colour = source.colour;
  to.handle_set = std::exchange(source.handle_set, PointDrawSet{});
  to.line_set = std::exchange(source.line_set, LineDrawSet{});
  // The storage moved with its addresses; only links to the record itself change.
  for (int i = 0; i < to.isize; ++i) {
    if (to.nodes[i].owner == &source) to.nodes[i].owner = &to;
  }
}

// Makes to a copy of source; to holds nothing of its own yet.
void bezier2_copy_from(卍贝兹2次& to, const 卍贝兹2次& source) {
  to.name = bezier2_name_copy(source.name);
  to.placed_nodes = source.placed_nodes;
  to.sample_count = source.sample_count;
  to.node_flags = source.node_flags;
  to.samples = source.samples;
  to.colour = source.colour;
  to.handle_set = source.handle_set;
  to.line_set = source.line_set;
  to.isize = 0;
  to.size一 = -1;
  to.capacity = 0;
  to.nodes = nullptr;
  if (source.capacity <= 0) return;
  to.nodes = bezier2_allocate(source.capacity);
  if (to.nodes == nullptr) {
    plat_printf("★★★卍贝兹2次: no memory for %d nodes, name=%s\n", source.capacity, text_or_null(source.name));
    return;
  }
  to.capacity = source.capacity;
  std::copy_n(source.nodes, source.capacity, to.nodes);
  to.isize = source.isize;
  to.size一 = source.size一;
  bezier2_rebase_links(source, source.nodes, to);
}

// The index of node i, or -1 after reporting why there is none.
int bezier2_checked_index(const 卍贝兹2次& rec, int i) {
  if (rec.isize <= 0) {
    plat_printf("★★[]  isize= %d,name=%s\n", rec.isize, text_or_null(rec.name));
    return -1;
  }
  if (i < 0) {
    plat_printf("★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = %d , name=%s\n", i, text_or_null(rec.name));
    return -1;
  }
  if (i > rec.size一) {
    plat_printf("★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = %d  ,isize= %d,size一= %d, name=%s\n", i, rec.isize, rec.size一,
                text_or_null(rec.name));
    return -1;
  }
  return i;
}

int bezier2_front_index(const 卍贝兹2次& rec) {
  if (rec.isize <= 0) {
    plat_printf("★★front()  isize= %d,name=%s\n", rec.isize, text_or_null(rec.name));
    return -1;
  }
  return rec.size一;
}

}  // namespace

卍贝兹2次::卍贝兹2次(const 卍贝兹2次& source) { bezier2_copy_from(*this, source); }

卍贝兹2次& 卍贝兹2次::operator=(const 卍贝兹2次& source) {
  if (this == &source) return *this;
  std::free(name);
  bezier2_free_storage(*this);
  bezier2_copy_from(*this, source);
  return *this;
}

卍贝兹2次::卍贝兹2次(卍贝兹2次&& source) noexcept { bezier2_take(*this, source); }

卍贝兹2次& 卍贝兹2次::operator=(卍贝兹2次&& source) noexcept {
  if (this == &source) return *this;
  std::free(name);
  bezier2_free_storage(*this);
  bezier2_take(*this, source);
  return *this;
}

卍贝兹2次::~卍贝兹2次() {
  std::free(name);
  name = nullptr;
  bezier2_free_storage(*this);
  // line_set, handle_set, samples and node_flags go in that order as members.
}

void bezier2_construct(卍贝兹2次& rec) { rec = 卍贝兹2次{}; }

CurveNode* bezier2_at(卍贝兹2次& rec, const int& i) {
  const int k = bezier2_checked_index(rec, i);
  return k < 0 ? &dummy_curve_node : &rec.nodes[k];
}

const CurveNode* bezier2_at(const 卍贝兹2次& rec, const int& i) {
  const int k = bezier2_checked_index(rec, i);
  return k < 0 ? &dummy_curve_node : &rec.nodes[k];
}

CurveNode* bezier2_front(卍贝兹2次& rec) {
  const int k = bezier2_front_index(rec);
  return k < 0 ? &dummy_curve_node : &rec.nodes[k];
}

const CurveNode* bezier2_front(const 卍贝兹2次& rec) {
  const int k = bezier2_front_index(rec);
  return k < 0 ? &dummy_curve_node : &rec.nodes[k];
}

const int* bezier2_count_ref(const 卍贝兹2次& rec) { return &rec.isize; }

void bezier2_append(卍贝兹2次& rec, const 卍Vector& p) {
  if (rec.capacity == 0 || rec.capacity == rec.isize) {
    if (!bezier2_grow(rec, rec.isize + bezier2_growth)) return;
  }
  CurveNode& node = rec.nodes[rec.isize];
  curve_node_construct(node);
  curve_node_set_position(node, p);
  node.index = rec.isize;
  rec.size一 = rec.isize;
  rec.isize += 1;
}

void bezier2_resize(卍贝兹2次& rec, const int& n) {
  // A negative length would leave isize below 0 and send the next append
  // in front of the storage.
  const int count = n < 0 ? 0 : n;
  if (count > rec.capacity) {
    if (!bezier2_grow(rec, count + bezier2_growth)) return;
  }
  for (int i = rec.isize; i < count; ++i) {
    curve_node_construct(rec.nodes[i]);
    rec.nodes[i].index = i;
  }
  if (count != rec.isize) {
    rec.isize = count;
    rec.size一 = count - 1;
  }
}

void curve_node_construct(CurveNode& node) { node = CurveNode{}; }

CurveNode& curve_node_set_position(CurveNode& node, const 卍Vector& p) {
  node.position.x = p.x;
  node.position.y = p.y;
  node.position.z = p.z;
  return node;
}
