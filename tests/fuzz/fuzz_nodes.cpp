/*
 * Lays out a node tree with links and several contexts, then drives the module's node and link
 * hooks and its dump exports over it in short random runs. call() builds the tree on first use and
 * then takes steps, each of which makes an export call or edits a record as a script would. After
 * an export call, after() compares the watched records with their snapshots and checks the
 * module's mirror. An edit made by the harness itself must be followed by rewatch(), or the next
 * comparison would blame the module for it.
 */
#include "tests/fuzz/fuzz_nodes.h"

#include <climits>
#include <cstring>

#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/fuzz_exports.h"

namespace fuzz {

namespace L = th::layout;

namespace {

constexpr int kMaxNodes = 8;
constexpr int kMaxLinks = 12;

// The position counts: add_node() treats index 1 as the output group and gives it the group
// properties.
const char* const kTypes[] = {"KESTO_NodeStart", "KESTO_NodeOutPutGroup", "KESTO_NodeLoop", "ShaderNodeMix"};
// A name listed twice is drawn twice as often, and one node can get several sockets of the same
// name.
const char* const kInputs[] = {"in_put", "clamp_start", "begin", "end", "in_put", "in_put_"};
const char* const kOutputs[] = {"out_put", "no_stop", "out_put", "out_put_"};

th::Rec rec_at(void* p, std::size_t size) { return th::Rec{static_cast<std::byte*>(p), size}; }

}  // namespace

// ---- The tree ------------------------------------------------------------------------------

void NodeFuzz::build() {
  built_ = true;
  th::NodeTreeFile file = builder_.tree_file(f_.main);
  tree_ = file.tree;
  th::ViewBuilder& views = f_.views;
  th::Rec shader = views.node_tree("Shader", "ShaderNodeTree");
  // Must stay the first entry, since context() favours index 0 and reaches the four pushed below
  // as 1 to 4.
  contexts_.push_back(file.ctx);
  // The tree found through the screen, none found, no screen, another file.
  th::Rec screen = f_.host.make_screen("Nodes");
  f_.host.add_area(screen, L::kSPACE_VIEW3D);
  views.add_node_editor(screen, {{.tree_idname = "ShaderNodeTree", .tree = shader}, {.tree = tree_}});
  contexts_.push_back(f_.host.make_context({.screen = screen, .main = f_.main}));
  th::Rec other = f_.host.make_screen("Shading");
  views.add_node_editor(other, {{.tree_idname = "ShaderNodeTree", .tree = shader}});
  th::Rec other_area{static_cast<std::byte*>(other.get_ptr(L::kbScreen_areabase)), L::kScrAreaSize};
  contexts_.push_back(f_.host.make_context({.screen = other, .area = other_area, .main = f_.main}));
  contexts_.push_back(f_.host.make_context({.main = f_.main}));
  contexts_.push_back(f_.host.make_context({.screen = file.screen, .area = file.area, .main = f_.host.make_main()}));

  // At least two nodes and, below, one link, so that the size() - 1 bounds used in later draws
  // cannot wrap around.
  const int count = in_.ConsumeIntegralInRange(2, kMaxNodes);
  for (int i = 0; i < count; ++i) add_node();
  const int links = in_.ConsumeIntegralInRange(1, kMaxLinks);
  for (int l = 0; l < links; ++l) {
    const th::NodeRecs& from = nodes_[in_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1)].recs;
    const th::NodeRecs& to = nodes_[in_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1)].recs;
    // Mostly an output into an input; sometimes the other way round or no socket.
    auto pick = [&](const std::vector<th::Rec>& a, const std::vector<th::Rec>& b) {
      // Values 0 to 7 take a socket from the expected side, 8 from the other side and 9 none. A
      // node with no socket on the chosen side also gives an empty record. Both ends may fall on
      // the same node.
      const int k = in_.ConsumeIntegralInRange(0, 9);
      const std::vector<th::Rec>& s = k < 8 ? a : b;
      if (k == 9 || s.empty()) return th::Rec{};
      return s[in_.ConsumeIntegralInRange<std::size_t>(0, s.size() - 1)];
    };
    th::Rec out = pick(from.outputs, from.inputs);
    th::Rec in = pick(to.inputs, to.outputs);
    links_.push_back(builder_.link(from, out, to, in));
  }

  // What the hooks may read, as it stands now.
  watch(tree_);
  for (const th::Rec& c : contexts_) watch(c);
  watch(file.area);
  watch(file.space);
  for (const Node& n : nodes_) {
    watch(n.recs.node);
    for (const th::Rec& s : n.recs.inputs) watch(s);
    for (const th::Rec& s : n.recs.outputs) watch(s);
    if (n.recs.props) watch_property_tree(n.recs.props);
  }
  for (const th::Rec& l : links_) watch(l);
}

void NodeFuzz::add_node() {
  th::NodeDesc desc;
  const int type = in_.ConsumeIntegralInRange(0, 3);
  desc.idname = kTypes[type];
  const int inputs = in_.ConsumeIntegralInRange(0, 5);
  for (int k = 0; k < inputs; ++k) desc.inputs.push_back(kInputs[in_.ConsumeIntegralInRange(0, 5)]);
  const int outputs = in_.ConsumeIntegralInRange(0, 3);
  for (int k = 0; k < outputs; ++k) desc.outputs.push_back(kOutputs[in_.ConsumeIntegralInRange(0, 3)]);
  // With at most 8 nodes, -2, 8 and 9 can name no position in the tree, and two nodes may start
  // with the same index.
  desc.index = in_.ConsumeIntegralInRange(-2, 9);
  // One node in 20 has no property group, and one in 10 is asked for without the index property.
  desc.property_group = in_.ConsumeIntegralInRange(0, 19) != 0;
  desc.index_property = in_.ConsumeIntegralInRange(0, 9) != 0;
  Node n{builder_.node(desc), type == 1};
  if (n.group && n.recs.props) group_properties(n.recs);
  nodes_.push_back(n);
}

// The entries of an output-group node: names of the file's objects, missing
// ones, none or empty ones, too long ones; an array that may be of another
// kind or hold a bad length; a delay anywhere in the int range.
void NodeFuzz::group_properties(const th::NodeRecs& n) {
  static const char* const names[] = {"Fuzz", "Child", "Nope", "", nullptr};
  std::vector<th::GroupEntryDesc> entries;
  const int count = in_.ConsumeIntegralInRange(0, 4);
  for (int e = 0; e < count; ++e) {
    th::GroupEntryDesc d;
    const int k = in_.ConsumeIntegralInRange(0, 5);
    if (k == 5) {
      // One character more than the 63 an object's name can hold in Blender.
      d.name = std::string(64, 'F');
    } else if (names[k] != nullptr) {
      d.name = names[k];
    }
    d.mark = in_.ConsumeBool();
    entries.push_back(d);
  }
  builder_.group_entries(n, entries);
  // The array is found as the last property of the group, so this has to run right after
  // group_entries() and before the delay and mark are added.
  th::Rec array = rec_at(n.props.get_ptr(L::kIDProperty_data_group + L::kListBase_last), L::kIDPropertySize);
  switch (in_.ConsumeIntegralInRange(0, 9)) {
    case 0:
      array.set<char>(L::kIDProperty_type, L::kIDP_GROUP);
      break;
    case 1:
      // Claims one entry more than was laid out. Only len is altered here; totallen keeps the real
      // count, which watch_property_tree() relies on.
      array.set<int>(L::kIDProperty_len, count + 1);
      break;
    case 2:
      array.set<int>(L::kIDProperty_len, -1);
      break;
    case 3:
      array.set_ptr(L::kIDProperty_data_pointer, nullptr);
      break;
    default:
      break;
  }
  static constexpr int delays[] = {0, 1, 10, -3, INT_MAX, INT_MIN};
  if (in_.ConsumeBool()) f_.host.add_idprop_int(n.props, th::kGroupDelayKey, delays[in_.ConsumeIntegralInRange(0, 5)]);
  if (in_.ConsumeBool()) f_.host.add_idprop_int(n.props, th::kNodeMarkKey, 0);
}

// ---- Calls ------------------------------------------------------------------------------

void* NodeFuzz::context() {
  // 0 to 5 give the tree's own context, 6 to 9 the entries 1 to 4.
  const int k = in_.ConsumeIntegralInRange(0, 9);
  return contexts_[static_cast<std::size_t>(k < 6 ? 0 : k - 5)].addr();
}

void NodeFuzz::call() {
  if (!built_) build();
  // A short run of reports, as the script side sends them while the user
  // edits the tree.
  const int steps = in_.ConsumeIntegralInRange(1, 8);
  // Stops once the input is used up, as further draws would only return the lowest value of their
  // range and repeat the same step.
  for (int s = 0; s < steps && in_.remaining_bytes() > 0; ++s) step();
}

void NodeFuzz::step() {
  // Out of ten values, three report a node, three a link, one stores an index, one sets a socket's
  // link and two call a dump export.
  switch (in_.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
    case 2:
      return node_call();
    case 3:
    case 4:
    case 5:
      return link_call();
    case 6:
      return store_index();
    case 7:
      return set_out_link();
    default:
      return dump_call();
  }
}

void NodeFuzz::node_call() {
  const std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1);
  const bool added = in_.ConsumeIntegralInRange(0, 4) < 3;
  Δ十十一一node(context(), nodes_[i].recs.node.addr(), added);
  const std::string call = std::string("Δ十十一一node(node ") + std::to_string(i) + (added ? ", added)" : ", removed)");
  after(call);
  // Runs after after(), which refreshes view_.rows. It applies only if the module found this tree
  // and the node has an index property: with 4 rows after the call, the stored index must be 3.
  if (added && last_found_node_tree() == tree_.addr() && nodes_[i].recs.index &&
      nodes_[i].recs.stored_index() != view_.rows - 1) {
    fail("an added node does not hold the last row's index", call);
  }
}

void NodeFuzz::link_call() {
  const std::size_t l = in_.ConsumeIntegralInRange<std::size_t>(0, links_.size() - 1);
  const bool added = in_.ConsumeBool();
  Δ十十一一link(context(), links_[l].addr(), added);
  after(std::string("Δ十十一一link(link ") + std::to_string(l) + (added ? ", added)" : ", removed)"));
}

void NodeFuzz::store_index() {
  const std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1);
  const th::NodeRecs& n = nodes_[i].recs;
  if (!n.index) return;
  // The ends of the int range and values around the limits of a tree of eight, whose last index is
  // 7. A draw of 10 takes any int from the input instead.
  static constexpr int values[] = {-1, 0, 1, 2, 7, 8, 9, 1000, INT_MAX, INT_MIN};
  const int v = in_.ConsumeIntegralInRange(0, 10);
  n.store_index(v < 10 ? values[v] : in_.ConsumeIntegral<int>());
  rewatch(n.index);
  trace_call("stored index of node " + std::to_string(i) + " = " + std::to_string(n.stored_index()));
}

void NodeFuzz::set_out_link() {
  const std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1);
  const th::NodeRecs& n = nodes_[i].recs;
  if (n.outputs.empty()) return;
  const th::Rec& socket = n.outputs[in_.ConsumeIntegralInRange<std::size_t>(0, n.outputs.size() - 1)];
  // The link is drawn freely and need not start at this socket.
  const void* link = in_.ConsumeBool() ? links_[in_.ConsumeIntegralInRange<std::size_t>(0, links_.size() - 1)].addr()
                                       : nullptr;
  th::NodeBuilder::set_socket_link(socket, link);
  // Socket bytes have no exemption in after(), so the snapshot must take in this edit.
  rewatch(socket);
  trace_call("an output link of node " + std::to_string(i) + (link ? " set" : " cleared"));
}

void NodeFuzz::dump_call() {
  th::Rec& ob = f_.objects[in_.ConsumeIntegralInRange(0, f_.object_count - 1)];
  switch (in_.ConsumeIntegralInRange(0, 5)) {
    case 0:
      PTSKco(ob.addr(), in_.ConsumeIntegralInRange(-3, 4));
      return after("PTSKco");
    case 1:
      PT多边形(ob.addr());
      return after("PT多边形");
    case 2:
      PT数组属性记录(in_.ConsumeBool() ? ob.addr() : f_.scene.addr());
      return after("PT数组属性记录");
    case 3:
      ΔPT物体(ob.addr());
      return after("ΔPT物体");
    case 4:
      ΔΔ物体二值(nullptr, in_.ConsumeIntegral<std::uint64_t>());
      return after("ΔΔ物体二值");
    default: {
      // Drawn in a statement of its own, so its order with the bool below is fixed. The callee
      // gets a C string, which ends at the first zero byte in the text.
      const std::string text = in_.ConsumeRandomLengthString(700);
      REPORT(text.c_str(), in_.ConsumeBool());
      return after("REPORT");
    }
  }
}

// ---- Checks ------------------------------------------------------------------------------

void NodeFuzz::watch(const th::Rec& rec, bool int_property) {
  // Empty records are skipped, so callers can pass optional ones without a test. int_property
  // marks a record whose value bytes the module may write.
  if (rec) snaps_.push_back({rec, rec.snapshot(), int_property});
}

void NodeFuzz::watch_property_tree(const th::Rec& prop) {
  const char type = prop.get<char>(L::kIDProperty_type);
  watch(prop, type == L::kIDP_INT);
  auto children = [&](const th::Rec& group) {
    // Follows the group's linked list and recurses into each child, so nested groups are covered
    // to any depth.
    for (void* p = group.get_ptr(L::kIDProperty_data_group); p != nullptr;) {
      th::Rec child = rec_at(p, L::kIDPropertySize);
      watch_property_tree(child);
      p = child.get_ptr(L::kIDProperty_next);
    }
  };
  if (type == L::kIDP_GROUP) children(prop);
  if (type == L::kIDP_STRING && prop.get_ptr(L::kIDProperty_data_pointer) != nullptr) {
    watch(rec_at(prop.get_ptr(L::kIDProperty_data_pointer), std::size_t(prop.get<int>(L::kIDProperty_len))));
  }
  // The entry records of an array, however the case damaged it: the
  // builder's block holds every entry it laid out.
  const int totallen = prop.get<int>(L::kIDProperty_totallen);
  if (type == L::kIDP_IDPARRAY && prop.get_ptr(L::kIDProperty_data_pointer) != nullptr) {
    // Counts by totallen because group_properties() may have set len to -1 or one too many.
    for (int e = 0; e < totallen; ++e) {
      th::Rec entry = rec_at(static_cast<std::byte*>(prop.get_ptr(L::kIDProperty_data_pointer)) +
                                 std::size_t(e) * L::kIDPropertySize,
                             L::kIDPropertySize);
      watch(entry);
      children(entry);
    }
  }
}

void NodeFuzz::rewatch(const th::Rec& rec) {
  for (Snap& s : snaps_) {
    // Matches by address and goes through the whole list, so a record watched twice is refreshed
    // in both places.
    if (s.rec.p == rec.p) s.bytes = rec.snapshot();
  }
}

void NodeFuzz::after(const std::string& call) {
  trace_call(call);
  for (const Snap& s : snaps_) {
    const std::vector<std::byte> now = s.rec.snapshot();
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == s.bytes[i]) continue;
      // Only the four value bytes of an int property may differ; its type, name and list pointers
      // must stay as they were.
      if (s.int_property && i >= L::kIDProperty_data_val && i < L::kIDProperty_data_val + 4) continue;
      fail("a node-tree record byte outside the module's int properties changed", call + ", byte " + std::to_string(i));
    }
  }
  std::vector<const void*> nodes;
  std::vector<std::vector<const void*>> sockets;
  for (const Node& n : nodes_) {
    nodes.push_back(n.recs.node.addr());
    std::vector<const void*> own;
    for (const th::Rec& s : n.recs.inputs) own.push_back(s.addr());
    for (const th::Rec& s : n.recs.outputs) own.push_back(s.addr());
    // Pushed once per node in the same order as nodes, the pairing check_node_mirror() depends on.
    sockets.push_back(own);
  }
  std::vector<const void*> objects;
  for (int k = 0; k < f_.object_count; ++k) objects.push_back(f_.objects[k].addr());
  view_ = check_node_mirror(tree_.addr(), nodes, sockets, objects, call);
}

}  // namespace fuzz
