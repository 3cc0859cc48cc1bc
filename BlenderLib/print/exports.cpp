// The dumps' exports; the host fields they read are listed in dumps.cpp.
#include "BlenderLib/print/exports.h"

// No map prints as an empty one.
TARNIX_EXPORT void PTMoVparePbG(const PoseBoneHierarchyMap* map) {
  print_pose_hierarchy(map != nullptr ? *map : PoseBoneHierarchyMap{});
}
TARNIX_EXPORT void PTSKco(Object* ob, int keyIndex) { print_shape_key_block(ob, keyIndex); }
TARNIX_EXPORT void PT另物名(Object* ob) { print_vertex_flags_and_select(ob); }
TARNIX_EXPORT void PT多边形(Object* ob) { print_mesh_first_elements(ob); }
TARNIX_EXPORT void PT数组属性记录(ID* id) { print_test_double_array(id); }
TARNIX_EXPORT void ΔPTbpc(bPoseChannel* pchan) { print_pose_channel(pchan); }
TARNIX_EXPORT void ΔPT物体(Object* ob) { print_object_transform(ob); }
TARNIX_EXPORT void ΔΔ物体二值(void* /*unused*/, std::uint64_t bits) { print_double_bits(bits); }
