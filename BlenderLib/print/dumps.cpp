// Every dump prints each of its lines only when the element it shows
// exists (a mesh without edges or polygons, an object without data, a
// missing property, no hierarchy map), and the mesh dumps read the data of
// mesh objects only, so normal host data never makes it read outside a
// record.
//
// Reads Object.loc, .obmat, .data, .type, Mesh.totvert, .totselect,
// .totedge, .totpoly, .mvert, .medge, .mpoly, .key, Curve.key, Key.refkey,
// .block, KeyBlock.next, .totelem, .data, MVert.co, .flag, MEdge.v1, .v2,
// MPoly.loopstart, .totloop, .mat_nr, ID.properties, IDProperty.type,
// .subtype, .name, .data.pointer, .data.group, .len, bPoseChannel.name,
// .pose_mat, .pose_head, .pose_tail. Writes MVert.flag
// (print_vertex_flags_and_select only).
#include "BlenderLib/print/dumps.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "platform/plat_console.h"

namespace {

// The entry line and the count line of levels 1 to 3.
struct PoseLevelTexts {
  const char* entry;
  const char* count;
};
constexpr PoseLevelTexts pose_levels[] = {
    {"  --Ψpare第一层->self= %s · Ψpare第一层->ΨP= %s · Ψpare第一层->VΨpb子.size()= %d\n",
     "  --Ψpare第一层->VΨpb子.size()->size()= %d\n"},
    {"   ---里面的,Ψpare第二层->self= %s · Ψpare第二层->ΨP= %s · Ψpare第二层.VΨpb子.size()= %d\n",
     "   ---Ψpare第二层->VΨpb子.size()= %d\n"},
    {"    ----里面的 Ψpare第三层->self= %s · Ψpare第三层->ΨP= %s ·  Ψpare第三层->VΨpb子.size()= %d\n",
     "     ----Ψpare第三层->VΨpb子.size()= %d\n"},
};
constexpr int pose_last_level = 4;

// The name of a pose channel (a char[64] field) with its terminator.
struct ChannelName {
  char text[sizeof(bPoseChannel::name) + 1] = {};
};

ChannelName channel_name(const PoseBoneEntry* entry) {
  ChannelName out;
  if (entry == nullptr || entry->self == nullptr) return out;
  const char* name = entry->self->name;
  std::memcpy(out.text, name, strnlen(name, sizeof entry->self->name));
  return out;
}

const char* entry_name(const PoseBoneEntry* entry) {
  return entry != nullptr && entry->name_text != nullptr ? entry->name_text : "";
}

void print_pose_entry(const PoseBoneEntry* entry, int level) {
  static const std::vector<PoseBoneEntry*> no_children;
  const std::vector<PoseBoneEntry*>& children = entry != nullptr ? entry->VΨpb子 : no_children;
  const ChannelName self = channel_name(entry);
  if (level == pose_last_level) {
    plat_printf("      -----里面的 Ψpare第四层.self= %s · Ψpare第四层.VΨpb子.size()= %zd\n", self.text,
                static_cast<std::ptrdiff_t>(children.size()));
    return;
  }
  const PoseLevelTexts& texts = pose_levels[level - 1];
  const int count = static_cast<int>(children.size());
  plat_printf(texts.entry, self.text, entry_name(entry != nullptr ? entry->ΨP : nullptr), count);
  if (count == 0) return;
  plat_printf(texts.count, count);
  for (const PoseBoneEntry* child : children) print_pose_entry(child, level + 1);
}

// True for an object that is no mesh: its data is no Mesh (a Curve record
// is far shorter than one), so the mesh dumps read none of it.
bool is_other_than_mesh(const Object* ob) { return ob != nullptr && ob->type != OB_MESH; }

// The number of doubles prop holds: 0 unless it is an array of doubles.
int double_count(const IDProperty* prop) {
  return prop->subtype == IDP_DOUBLE ? idprop_array_length(prop, IDP_ARRAY) : 0;
}

// The doubles of an array of doubles: one line each, in the dump's first
// form or in its form for the elements of a record array.
void print_doubles(const IDProperty* array, bool element_form) {
  const auto* values = static_cast<const double*>(array->data.pointer);
  const int count = double_count(array);
  for (int i = 0; i < count; ++i) {
    if (element_form) {
      plat_printf("C_PT记录pointer2＝%f\n", values[i]);
    } else {
      plat_printf("C_PT记录i维＝%f %d\n", values[i], static_cast<int>(sizeof(double)));
    }
  }
}

}  // namespace

void print_pose_hierarchy(const PoseBoneHierarchyMap& map) {
  plat_printf("---------PTMoVparePbG------------%d--------------------\n", static_cast<int>(map.size()));
  for (const auto& [parent, children] : map) {
    plat_printf("Ψpera父= %s · IT.second.size()= %d\n", entry_name(parent), static_cast<int>(children.size()));
    for (const PoseBoneEntry* child : children) print_pose_entry(child, 1);
  }
}

void print_float_matrix(const float* m, int n) {
  n = std::clamp(n, 0, 4);
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) plat_printf("矩阵＝%f  ", static_cast<double>(m[4 * i + c]));
    plat_printf("\n");
  }
  plat_printf("－－－－－－－－－－－－－\n");
}

void print_shape_key_block(Object* ob, int key_index) {
  const KeyBlock* kb = ob_shape_key_block(ob, &key_index);
  if (kb == nullptr || kb->data == nullptr) return;
  const auto* data = static_cast<const float*>(kb->data);
  const std::ptrdiff_t count = 3 * static_cast<std::ptrdiff_t>(kb->totelem);
  for (std::ptrdiff_t i = 0; i < count; ++i) plat_printf("C__kb->data=%f\n", static_cast<double>(data[i]));
}

void print_vertex_flags_and_select(Object* ob) {
  if (is_other_than_mesh(ob)) return;
  Mesh* me = mesh_of_object(ob);
  if (me != nullptr && me->mvert != nullptr) {
    for (int v = 0; v < me->totvert; ++v) {
      MVert& vert = me->mvert[v];
      const auto flag = static_cast<unsigned char>(vert.flag);
      vert.flag = SELECT;
      plat_printf("此点i旗%d %f\n", static_cast<int>(flag), static_cast<double>(vert.co[0]));
    }
  }
  plat_printf("－－－－－－－－－－－－－－－\n");
}

void print_mesh_first_elements(Object* ob) {
  if (is_other_than_mesh(ob)) return;
  const Mesh* me = mesh_of_object(ob);
  if (me == nullptr) return;
  plat_printf("mesh->totvert＝%d  totselect=%d\n", me->totvert, me->totselect);
  if (me->totvert >= 1 && me->mvert != nullptr) {
    const float* co = me->mvert[0].co;
    plat_printf("Lmv->%f  %f  %f\n", static_cast<double>(co[0]), static_cast<double>(co[1]),
                static_cast<double>(co[2]));
  }
  // The second edge, as the dump has always shown it.
  if (me->totedge >= 2 && me->medge != nullptr) plat_printf("Lme->%d  %d\n", me->medge[1].v1, me->medge[1].v2);
  if (me->totpoly >= 1 && me->mpoly != nullptr) {
    const MPoly& poly = me->mpoly[0];
    plat_printf("Lmp->%d  %d  %d\n", poly.loopstart, poly.totloop, static_cast<int>(poly.mat_nr));
  }
}

void print_test_double_array(ID* id) {
  IDProperty* group = idp巜s_("f_oA", &id->properties);
  const IDProperty* test = idp巜s_("test", &group);
  if (test == nullptr) {
    plat_printf("C_PT记录idp没有找到\n");
    return;
  }
  // Doubles are read only from arrays of doubles: an array of another kind
  // (or a text) under that name holds fewer bytes than len doubles.
  if (test->type == IDP_ARRAY) {
    print_doubles(test, false);
    return;
  }
  // An array of property records: the doubles of its elements that are
  // arrays of doubles themselves.
  const int count = idprop_array_length(test, IDP_IDPARRAY);
  const auto* elements = static_cast<const IDProperty*>(test->data.pointer);
  for (int e = 0; e < count; ++e) print_doubles(&elements[e], true);
}

void print_pose_channel(const bPoseChannel* pchan) {
  // The first float of each of the first three rows of pose_mat.
  const float(*m)[4] = pchan->pose_mat;
  plat_printf("bpc->pose_mat=%f  %f  %f \n", static_cast<double>(m[0][0]), static_cast<double>(m[1][0]),
              static_cast<double>(m[2][0]));
  const float* h = pchan->pose_head;
  plat_printf("bpc->pose_head=%f  %f  %f \n", static_cast<double>(h[0]), static_cast<double>(h[1]),
              static_cast<double>(h[2]));
  const float* t = pchan->pose_tail;
  plat_printf("bpc->pose_tail=%f  %f  %f \n", static_cast<double>(t[0]), static_cast<double>(t[1]),
              static_cast<double>(t[2]));
}

void print_object_transform(const Object* ob) {
  const float* loc = ob->loc;
  plat_printf("物体丅%f   %f   %f\n", static_cast<double>(loc[0]), static_cast<double>(loc[1]),
              static_cast<double>(loc[2]));
  print_float_matrix(&ob->obmat[0][0], 4);
}

void print_double_bits(std::uint64_t bits) {
  plat_printf("物体二值%f\n", std::bit_cast<double>(bits));
}
