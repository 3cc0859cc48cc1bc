// The diagnostic dumps' console text, byte for byte: one table of records
// and the lines each dump prints for them; the vertex-flag dump's writes;
// the mesh dumps on objects that are no meshes; the report box with short
// and long texts.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BlenderLib/print/dumps.h"
#include "BlenderLib/print/exports.h"
#include "KestoLib/win/exports.h"
#include "KestoLib/win/safe_text.h"
#include "tests/host/curve_builder.h"
#include "tests/host/mesh_builder.h"
#include "tests/support/capture.h"

namespace {

namespace L = th::layout;
using th::Co;

// ---- Records --------------------------------------------------------------------------

Object* mesh_object(th::Host& host, const th::MeshDesc& desc, th::MeshRecs* r_mesh = nullptr) {
  // The mesh records can be handed back through r_mesh, which lets a case change flags or counts
  // after the object is built but before the dump runs.
  th::MeshRecs m = th::make_mesh(host, "Mesh", desc);
  if (r_mesh != nullptr) *r_mesh = m;
  return th::make_mesh_object(host, "Mesh", m).as<Object>();
}

// Two vertices with a basis and a "Key 1".
Object* keyed_mesh(th::Host& host, th::MeshRecs* r_mesh = nullptr) {
  // The two shape keys differ in all their values, so the printed numbers tell which block was
  // read: the first call makes block 0, the basis, and the second block 1.
  th::MeshRecs m = th::make_mesh(host, "Mesh", {.verts = {{1, 2, 3}, {4, 5, 6}}, .polys = {}, .loose_edges = {}});
  th::add_shape_key(host, m, {{1, 2, 3}, {4, 5, 6}});
  th::add_shape_key(host, m, {{0.5f, -1, 2.25f}, {7, 8, 9}});
  if (r_mesh != nullptr) *r_mesh = m;
  return th::make_mesh_object(host, "Mesh", m, 2).as<Object>();
}

th::Rec pose_channel(th::Host& host, const std::string& name) {
  th::Rec pchan = host.alloc(L::kbPoseChannelSize);
  pchan.set_text(L::kbPoseChannel_name, 64, name);
  return pchan;
}

// An ID whose properties are built by fill (none when fill is NULL).
ID* id_with_properties(th::Host& host, void (*fill)(th::Host&, const th::Rec& root)) {
  th::Rec id = host.make_id(L::kIDSize, "OB", "Props");
  if (fill != nullptr) {
    th::Rec root = host.make_idprop_group("");
    fill(host, root);
    // Properties are attached only when there is a fill function. An ID without any is a different
    // case from one with an empty group, and the dump reports the two differently.
    th::Host::attach_properties(id, root);
  }
  return id.as<ID>();
}

// An IDP_ARRAY of doubles in group (values NULL when there are none).
th::Rec add_double_array(th::Host& host, const th::Rec& group, const std::string& name,
                         const std::vector<double>& values) {
  // The array starts as a named group that is already linked into its parent, and then its type,
  // subtype and data are overwritten. This saves linking it by hand. Length and total length agree
  // here; some cases later change the length alone to make them disagree.
  th::Rec array = host.add_idprop_group(group, name);
  array.set<char>(L::kIDProperty_type, L::kIDP_ARRAY);
  array.set<char>(L::kIDProperty_subtype, L::kIDP_DOUBLE);
  th::Rec data;
  if (!values.empty()) {
    data = host.alloc(values.size() * sizeof(double));
    std::memcpy(data.p, values.data(), data.size);
  }
  array.set_ptr(L::kIDProperty_data_pointer, data);
  array.set<int>(L::kIDProperty_len, static_cast<int>(values.size()));
  array.set<int>(L::kIDProperty_totallen, static_cast<int>(values.size()));
  return array;
}

// A u8 literal has its own character type in C++20, which can't be joined to a std::string. The
// bytes are the same, so the pointer is only viewed as char.
std::string pose_name(const char8_t* name) { return reinterpret_cast<const char*>(name); }

// ---- The table ------------------------------------------------------------------------

struct DumpCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything. What a case
  // needs it builds in the host it is given.
  void (*call)(th::Host& host);
  std::string out;
};
// Without this, the test framework would show a failing case as the raw bytes of the struct.
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

// The table below joins these strings into its expected texts while it is being initialised.
// Objects of one source file are initialised in order, so they have to stand above it.
const std::string kPoseHeader1 = "---------PTMoVparePbG------------1--------------------\n";
const std::string kFifteenDashes = "－－－－－－－－－－－－－－－\n";
const std::string kThirteenDashes = "－－－－－－－－－－－－－\n";

const DumpCase kDumpCases[] = {
    {"PoseMapEmpty",
     [](th::Host&) {
       PoseBoneHierarchyMap map;
       PTMoVparePbG(&map);
     },
     "---------PTMoVparePbG------------0--------------------\n"},
    // No map is an empty one.
    {"PoseMapNull", [](th::Host&) { PTMoVparePbG(nullptr); },
     "---------PTMoVparePbG------------0--------------------\n"},
    // Root -> L1 -> {L2 -> L3 -> L4 -> L5, 骨.001}: L5 is only counted.
    {"PoseMapFourLevelsDeep",
     [](th::Host& host) {
       PoseBoneEntry e[7];
       const std::string names[7] = {"Root", "L1", "L2", "L3", "L4", "L5", pose_name(u8"骨.001")};
       th::Rec channels[7];
       for (int i = 0; i < 7; ++i) {
         channels[i] = pose_channel(host, names[i]);
         e[i].name_text = names[i].c_str();
         e[i].self = channels[i].as<bPoseChannel>();
       }
       for (int i = 1; i < 6; ++i) {
         e[i].ΨP = &e[i - 1];
         e[i - 1].VΨpb子.push_back(&e[i]);
       }
       e[6].ΨP = &e[1];
       e[1].VΨpb子.push_back(&e[6]);
       PoseBoneHierarchyMap map{{&e[0], {&e[1]}}};
       PTMoVparePbG(&map);
     },
     kPoseHeader1 + "Ψpera父= Root · IT.second.size()= 1\n" +
         "  --Ψpare第一层->self= L1 · Ψpare第一层->ΨP= Root · Ψpare第一层->VΨpb子.size()= 2\n" +
         "  --Ψpare第一层->VΨpb子.size()->size()= 2\n" +
         "   ---里面的,Ψpare第二层->self= L2 · Ψpare第二层->ΨP= L1 · Ψpare第二层.VΨpb子.size()= 1\n" +
         "   ---Ψpare第二层->VΨpb子.size()= 1\n" +
         "    ----里面的 Ψpare第三层->self= L3 · Ψpare第三层->ΨP= L2 ·  Ψpare第三层->VΨpb子.size()= 1\n" +
         "     ----Ψpare第三层->VΨpb子.size()= 1\n" +
         "      -----里面的 Ψpare第四层.self= L4 · Ψpare第四层.VΨpb子.size()= 1\n" +
         "   ---里面的,Ψpare第二层->self= " + pose_name(u8"骨.001") +
         " · Ψpare第二层->ΨP= L1 · Ψpare第二层.VΨpb子.size()= 0\n"},
    // No names, no channel, no parent, a NULL child, a channel name that
    // fills its 64 bytes.
    {"PoseMapNullsAndAFullName",
     [](th::Host& host) {
       th::Rec full = pose_channel(host, "");
       std::memset(full.p + L::kbPoseChannel_name, 'n', 64);
       full.set<char>(L::kbPoseChannel_name + 64, 'X');
       PoseBoneEntry root, orphan, named{.self = full.as<bPoseChannel>()};
       PoseBoneHierarchyMap map{{&root, {&orphan, nullptr, &named}}};
       PTMoVparePbG(&map);
     },
     kPoseHeader1 + "Ψpera父=  · IT.second.size()= 3\n" +
         "  --Ψpare第一层->self=  · Ψpare第一层->ΨP=  · Ψpare第一层->VΨpb子.size()= 0\n" +
         "  --Ψpare第一层->self=  · Ψpare第一层->ΨP=  · Ψpare第一层->VΨpb子.size()= 0\n" +
         "  --Ψpare第一层->self= " + std::string(64, 'n') +
         " · Ψpare第一层->ΨP=  · Ψpare第一层->VΨpb子.size()= 0\n"},
    {"ShapeKeyBlock",
     [](th::Host& host) { PTSKco(keyed_mesh(host), 1); },
     "C__kb->data=0.500000\nC__kb->data=-1.000000\nC__kb->data=2.250000\n"
     "C__kb->data=7.000000\nC__kb->data=8.000000\nC__kb->data=9.000000\n"},
    {"ShapeKeyReference",
     [](th::Host& host) { PTSKco(keyed_mesh(host), -2); },
     "C__kb->data=1.000000\nC__kb->data=2.000000\nC__kb->data=3.000000\n"
     "C__kb->data=4.000000\nC__kb->data=5.000000\nC__kb->data=6.000000\n"},
    {"ShapeKeyMinusOne", [](th::Host& host) { PTSKco(keyed_mesh(host), -1); }, ""},
    {"ShapeKeyBelowMinusTwo", [](th::Host& host) { PTSKco(keyed_mesh(host), -3); }, ""},
    {"ShapeKeyPastTheLast", [](th::Host& host) { PTSKco(keyed_mesh(host), 2); }, ""},
    {"ShapeKeyWithoutData",
     [](th::Host& host) {
       th::MeshRecs m;
       Object* ob = keyed_mesh(host, &m);
       m.key_blocks[1].set_ptr(L::kKeyBlock_data, nullptr);
       PTSKco(ob, 1);
     },
     ""},
    {"ShapeKeyMeshWithoutKey", [](th::Host& host) { PTSKco(mesh_object(host, th::strip_desc(1)), 0); }, ""},
    {"ShapeKeyObjectWithoutData",
     [](th::Host& host) { PTSKco(th::make_mesh_object(host, "Empty", th::Rec{}).as<Object>(), 0); },
     ""},
    {"ShapeKeyObjectOfAnotherType",
     [](th::Host& host) {
       Object* ob = host.make_object("Empty", L::kOB_EMPTY).as<Object>();
       PTSKco(ob, 0);
       PTSKco(ob, -1);
       PTSKco(ob, -2);
     },
     "error type   0 \nerror type   0 \n"},
    // A curve's key holds more floats per point: its first 3 x totelem print.
    {"ShapeKeyOfACurve",
     [](th::Host& host) {
       th::CurveRecs cu = th::make_curve(host, "Curve", {th::poly_spline({0, 0})});
       th::Rec key = host.make_id(L::kKeySize, "KE", "Key");
       th::Rec block = host.alloc(L::kKeyBlockSize);
       th::Rec data = host.alloc(8 * sizeof(float));
       const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
       data.set_floats(0, values, 8);
       block.set<int>(L::kKeyBlock_totelem, 2);
       block.set_ptr(L::kKeyBlock_data, data);
       key.clear_list(L::kKey_block);
       th::Host::list_append(key, L::kKey_block, block);
       cu.curve.set_ptr(L::kCurve_key, key);
       PTSKco(th::make_curve_object(host, "Curve", cu.curve).as<Object>(), 0);
     },
     "C__kb->data=1.000000\nC__kb->data=2.000000\nC__kb->data=3.000000\n"
     "C__kb->data=4.000000\nC__kb->data=5.000000\nC__kb->data=6.000000\n"},
    {"VertexFlags",
     [](th::Host& host) {
       th::MeshRecs m;
       Object* ob = mesh_object(host, {.verts = {{1.5f, 0, 0}, {-2, 0, 0}, {0.25f, 0, 0}}, .polys = {}, .loose_edges = {}}, &m);
       m.vert(1).set<char>(L::kMVert_flag, 3);
       m.vert(2).set<unsigned char>(L::kMVert_flag, 255);
       PT另物名(ob);
     },
     "此点i旗0 1.500000\n此点i旗3 -2.000000\n此点i旗255 0.250000\n" + kFifteenDashes},
    {"VertexFlagsWithoutVertices", [](th::Host& host) { PT另物名(mesh_object(host, {})); }, kFifteenDashes},
    {"VertexFlagsWithoutMeshData",
     [](th::Host& host) { PT另物名(th::make_mesh_object(host, "Empty", th::Rec{}).as<Object>()); },
     kFifteenDashes},
    {"MeshFirstElements",
     [](th::Host& host) {
       th::MeshRecs m;
       Object* ob = mesh_object(host, th::grid_desc(1, 1, 0.5f), &m);
       m.mesh.set<int>(L::kMesh_totselect, 2);
       m.poly(0).set<short>(L::kMPoly_mat_nr, 3);
       PT多边形(ob);
     },
     "mesh->totvert＝4  totselect=2\nLmv->0.000000  0.000000  0.000000\nLme->1  3\nLmp->0  4  3\n"},
    {"MeshWithOneEdgeAndNoPolygon",
     [](th::Host& host) { PT多边形(mesh_object(host, th::chain_desc({{1, 2, 3}, {4, 5, 6}}))); },
     "mesh->totvert＝2  totselect=0\nLmv->1.000000  2.000000  3.000000\n"},
    {"MeshWithoutElements", [](th::Host& host) { PT多边形(mesh_object(host, {})); },
     "mesh->totvert＝0  totselect=0\n"},
    {"MeshWithoutData", [](th::Host& host) { PT多边形(th::make_mesh_object(host, "Empty", th::Rec{}).as<Object>()); },
     ""},
    {"ArrayPropertyWithoutProperties", [](th::Host& host) { PT数组属性记录(id_with_properties(host, nullptr)); },
     "★★★idp巜s_ ,idp 二二 NULL 0  要找的字= f_oA\n★★★idp巜s_ ,idp 二二 NULL 0  要找的字= test\n"
     "C_PT记录idp没有找到\n"},
    {"ArrayPropertyWithoutGroup",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         add_double_array(h, root, "test", {1.0});
       }));
     },
     "★★★idp巜s_ ,idp 二二 NULL 0  要找的字= test\nC_PT记录idp没有找到\n"},
    {"ArrayPropertyWithoutTest",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         add_double_array(h, h.add_idprop_group(root, "f_oA"), "tests", {1.0});
       }));
     },
     "C_PT记录idp没有找到\n"},
    {"ArrayPropertyOfDoubles",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         th::Rec group = h.add_idprop_group(root, "f_oA");
         h.add_idprop_int(group, "other", 4);
         add_double_array(h, group, "test", {1.5, -0.25, 1e6});
       }));
     },
     "C_PT记录i维＝1.500000 8\nC_PT记录i维＝-0.250000 8\nC_PT记录i维＝1000000.000000 8\n"},
    {"ArrayPropertyOfDoublesWithoutValues",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         add_double_array(h, h.add_idprop_group(root, "f_oA"), "test", {}).set<int>(L::kIDProperty_len, 3);
       }));
     },
     ""},
    {"ArrayPropertyOfDoublesPastItsRoom",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         add_double_array(h, h.add_idprop_group(root, "f_oA"), "test", {1.0, 2.0}).set<int>(L::kIDProperty_len, 3);
       }));
     },
     ""},
    {"ArrayPropertyOfInts",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         th::Rec ints = add_double_array(h, h.add_idprop_group(root, "f_oA"), "test", {1.0, 2.0});
         ints.set<char>(L::kIDProperty_subtype, L::kIDP_INT);
         ints.set<int>(L::kIDProperty_len, 4);  // four ints in the two doubles' bytes
       }));
     },
     ""},
    {"ArrayPropertyThatIsAText",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         h.add_idprop_string(h.add_idprop_group(root, "f_oA"), "test", "abc");
       }));
     },
     ""},
    {"ArrayPropertyOfRecords",
     [](th::Host& host) {
       PT数组属性记录(id_with_properties(host, [](th::Host& h, const th::Rec& root) {
         th::Rec records = h.add_idprop_group(h.add_idprop_group(root, "f_oA"), "test");
         records.set<char>(L::kIDProperty_type, L::kIDP_IDPARRAY);
         th::Rec elements = h.alloc(3 * L::kIDPropertySize, std::byte{0});
         // Element 0 a group, 1 an array of doubles, 2 an array of ints.
         th::Rec e0{elements.p, L::kIDPropertySize};
         e0.set<char>(L::kIDProperty_type, L::kIDP_GROUP);
         th::Rec scratch = h.make_idprop_group("");
         th::Rec doubles = add_double_array(h, scratch, "", {2.0, -3.5});
         std::memcpy(elements.p + L::kIDPropertySize, doubles.p, L::kIDPropertySize);
         th::Rec ints = add_double_array(h, scratch, "", {4.0});
         ints.set<char>(L::kIDProperty_subtype, L::kIDP_INT);
         std::memcpy(elements.p + 2 * L::kIDPropertySize, ints.p, L::kIDPropertySize);
         records.set_ptr(L::kIDProperty_data_pointer, elements);
         records.set<int>(L::kIDProperty_len, 3);
         records.set<int>(L::kIDProperty_totallen, 3);
       }));
     },
     "C_PT记录pointer2＝2.000000\nC_PT记录pointer2＝-3.500000\n"},
    {"PoseChannel",
     [](th::Host& host) {
       th::Rec pchan = pose_channel(host, "Bone");
       const float pose_mat[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
       const float head[3] = {0.5f, -1, 2};
       const float tail[3] = {3, 4.25f, -5};
       pchan.set_floats(L::kbPoseChannel_pose_mat, pose_mat, 16);
       pchan.set_floats(L::kbPoseChannel_pose_head, head, 3);
       pchan.set_floats(L::kbPoseChannel_pose_tail, tail, 3);
       ΔPTbpc(pchan.as<bPoseChannel>());
     },
     "bpc->pose_mat=1.000000  5.000000  9.000000 \nbpc->pose_head=0.500000  -1.000000  2.000000 \n"
     "bpc->pose_tail=3.000000  4.250000  -5.000000 \n"},
    {"ObjectTransform",
     [](th::Host& host) {
       th::Rec ob = host.make_object("Ob", L::kOB_MESH);
       const float loc[3] = {1, -2, 3.5f};
       ob.set_floats(L::kObject_loc, loc, 3);
       th::set_obmat(ob, {2, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 7, 8, 9.5f, 1});
       ΔPT物体(ob.as<Object>());
     },
     "物体丅1.000000   -2.000000   3.500000\n"
     "矩阵＝2.000000  矩阵＝0.000000  矩阵＝0.000000  矩阵＝0.000000  \n"
     "矩阵＝0.000000  矩阵＝0.000000  矩阵＝-1.000000  矩阵＝0.000000  \n"
     "矩阵＝0.000000  矩阵＝1.000000  矩阵＝0.000000  矩阵＝0.000000  \n"
     "矩阵＝7.000000  矩阵＝8.000000  矩阵＝9.500000  矩阵＝1.000000  \n" +
         kThirteenDashes},
    {"FloatMatrixOfTwo",
     [](th::Host&) {
       const float m[8] = {1, 2, 9, 9, 3, 4, 9, 9};
       print_float_matrix(m, 2);
     },
     "矩阵＝1.000000  矩阵＝2.000000  \n矩阵＝3.000000  矩阵＝4.000000  \n" + kThirteenDashes},
    {"FloatMatrixOfNone", [](th::Host&) { print_float_matrix(nullptr, 0); }, kThirteenDashes},
    {"DoubleBits",
     [](th::Host&) {
       ΔΔ物体二值(nullptr, std::bit_cast<std::uint64_t>(1.5));
       ΔΔ物体二值(reinterpret_cast<void*>(8), std::bit_cast<std::uint64_t>(-1234567.25));
     },
     "物体二值1.500000\n物体二值-1234567.250000\n"},
};

class Dumps : public ::testing::TestWithParam<DumpCase> {};

TEST_P(Dumps, PrintExactlyTheirLines) {
  const DumpCase& c = GetParam();
  th::Host host;
  // The capture starts after the host is built and just before the dump, so the comparison covers
  // only what the dump itself prints.
  test_support::ConsoleCapture console;
  c.call(host);
  EXPECT_EQ(console.out(), c.out);
  EXPECT_EQ(console.err(), "");
}

INSTANTIATE_TEST_SUITE_P(Records, Dumps, ::testing::ValuesIn(kDumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag dump writes SELECT alone into every flag it prints.
TEST(VertexFlagDump, SetsEveryFlagToSelect) {
  th::Host host;
  th::MeshRecs m;
  Object* ob = mesh_object(host, th::strip_desc(2), &m);
  // The products 0, 70, 140 and so on are cut to one byte and stay even, so no flag is 1
  // beforehand and each 1 found later was written by the dump.
  for (int v = 0; v < m.totvert; ++v) m.vert(v).set<unsigned char>(L::kMVert_flag, static_cast<unsigned char>(v * 70));
  // Taken after the flags are set and before the first dump, so that the comparison at the end
  // sees nothing but the dump's own writes.
  const std::vector<std::byte> before = m.mvert.snapshot();
  {
    test_support::ConsoleCapture quiet;
    // The first run prints the flags as they were and then changes them, so its output is dropped.
    // The second run shows the changed values.
    PT另物名(ob);
  }
  test_support::ConsoleCapture console;
  PT另物名(ob);
  std::string want;
  for (int v = 0; v < m.totvert; ++v) {
    EXPECT_EQ(m.vert(v).get<char>(L::kMVert_flag), 1);
    char line[64];
    // The line ends with the first coordinate only. The cast spells out the promotion to double
    // that a float gets in a variable argument list.
    std::snprintf(line, sizeof line, "此点i旗1 %f\n", static_cast<double>(m.co(v)[0]));
    want += line;
  }
  EXPECT_EQ(console.out(), want + kFifteenDashes);
  // One byte per vertex, at the flag's offset, may differ from the snapshot. The coordinates and
  // the rest of each record must be as before.
  EXPECT_TRUE(th::elements_unchanged_except(m.mvert, before, L::kMVertSize, {{L::kMVert_flag, 1}}));
  EXPECT_TRUE(m.guards_intact());
}

// ---- Mesh dumps on objects that are no meshes ---------------------------------------------

// Only a mesh object's data is a Mesh. A curve's Curve record is 576 bytes,
// far shorter than a Mesh, and holds its own values where a Mesh keeps its
// array pointers: here the host's fill, where the builder writes nothing.
// The record is followed by guard bytes to past the end of a Mesh, so that a
// Mesh count read behind it would be printed, and a write would show.
struct OtherObjectCase {
  const char* name;
  short type;
  bool curve_data;  // else no data
  // The Curve's bytes where a Mesh keeps its vertices point into the guard,
  // and the guard holds 1 where a Mesh keeps its vertex count.
  bool vertex_bait = false;
};
void PrintTo(const OtherObjectCase& c, std::ostream* os) { *os << c.name; }

const OtherObjectCase kOtherObjectCases[] = {
    {"Curve", L::kOB_CURVE, true},
    {"CurveFollowedByAVertexCount", L::kOB_CURVE, true, true},
    {"Surface", L::kOB_SURF, true},
    {"EmptyWithoutData", L::kOB_EMPTY, false},
};

class MeshDumpsOnOtherObjects : public ::testing::TestWithParam<OtherObjectCase> {};

TEST_P(MeshDumpsOnOtherObjects, PrintNothingAndTouchNothing) {
  const OtherObjectCase& c = GetParam();
  th::Host host;
  host.set_fill(std::byte{0x5A});
  const th::CurveRecs cu = th::make_curve(host, "Curve", {th::poly_spline({0})});
  th::Rec block = host.alloc(L::kMeshSize + th::kGuardBytes, th::kGuardByte);
  std::memcpy(block.p, cu.curve.p, L::kCurveSize);
  if (c.vertex_bait) {
    block.set_ptr(L::kMesh_mvert, block.p + L::kCurveSize + th::kGuardBytes);
    block.set<int>(L::kMesh_totvert, 1);
  }
  Object* ob = th::make_curve_object(host, "Curve", c.curve_data ? block : th::Rec{}, c.type).as<Object>();
  const std::vector<std::byte> before = block.snapshot();
  const std::vector<std::byte> points = cu.points[0].snapshot();

  test_support::ConsoleCapture console;
  PT另物名(ob);
  PT多边形(ob);
  EXPECT_EQ(console.out(), "");
  EXPECT_TRUE(block.unchanged_except(before));
  EXPECT_TRUE(cu.points[0].unchanged_except(points));
}

INSTANTIATE_TEST_SUITE_P(Objects, MeshDumpsOnOtherObjects, ::testing::ValuesIn(kOtherObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The report box -----------------------------------------------------------------------

std::string report_box(const std::string& text) {
  // Builds the full text for a message, with the same fixed frame around it. A change to the frame
  // in REPORT has to be repeated here byte for byte.
  return "★!!!出错:" + text + "\n  名 : ◆ · 条件 : b  \n   在第: 145  行  \n  函数 : REPORT \n 文件 : KestoLib/win/win";
}

struct ReportCase {
  const char* name;
  bool show;
  std::string text;
  bool box;  // else the console line, or nothing when not shown
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// The frame's length in bytes, not characters, taken from the same function that builds the
// expected text. The lengths in the table follow from it, so it has to be initialised before the
// table.
const std::size_t kReportFrame = report_box("").size();

// The limit is a buffer of 512 bytes with its terminator. A message of 511 bytes in all still goes
// to the box, and one of 512 goes to the console, so the two cases with computed lengths stand on
// either side of it.
const ReportCase kReportCases[] = {
    {"NotShown", false, "anything", false},
    {"Short", true, "中文 text", true},
    {"FormatCharactersStayText", true, "%s %n %d%%", true},
    {"Empty", true, "", true},
    {"LongestThatFits", true, std::string(511 - kReportFrame, 'm'), true},
    {"FillsTheBufferWithoutItsEnd", true, std::string(512 - kReportFrame, 'm'), false},
    {"Longer", true, std::string(900, 'm'), false},
};

class ReportBox : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportBox, ShowsTheWholeTextOrPrintsIt) {
  const ReportCase& c = GetParam();
  test_support::MessageBoxLog log;
  test_support::ConsoleCapture console;
  REPORT(c.text.c_str(), c.show);
  const std::string whole = report_box(c.text);
  // A text that fits goes to the box alone and leaves the console empty. The whole message is
  // compared, so percent signs in the text must come through as they are and not be taken as a
  // format.
  if (c.box) {
    EXPECT_EQ(console.out(), "");
    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(log.boxes()[0].caption, "assertion failure");
    EXPECT_EQ(log.boxes()[0].text, whole);
    return;
  }
  EXPECT_TRUE(log.boxes().empty());
  // When showing is off, neither the box nor the console gets anything.
  if (!c.show) {
    EXPECT_EQ(console.out(), "");
    return;
  }
  // A message that is too long is cut to its first 511 bytes, but the line also gives its full
  // length. With 900 letters that is 900 plus the frame, so the reader can tell how much is lost.
  EXPECT_EQ(console.out(),
            "★★★strlen(buf)= 511 ,I= " + std::to_string(whole.size()) + ",buf= " + whole.substr(0, 511) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, ReportBox, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
