// The test host's own layout table checked against the SDNA of a real
// Blender 2.80 release file: every offset and record size the test host lays
// records out with must be Blender's. (The module's record headers are
// checked by their static_asserts; the behaviour tests compare the two.)
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/host/blend/blend_file.h"
#include "tests/host/blend/test_blend_data.h"
#include "tests/host/host_layout.h"

namespace {

// One row of the offset table: a field as SDNA names it, paired with the constant the test host
// lays that field out with. It is a plain aggregate, so the table below can list its rows in
// braces.
struct FieldOffset {
  // The struct name exactly as the SDNA lookup takes it, such as "wmWindow" or "bPoseChannel" with
  // their small first letters. The rows use string literals, so the pointer stays valid for the
  // whole run.
  const char* record;
  // Either a plain field or a dotted path into a nested struct. "data.pointer" of IDProperty goes
  // through the member data, and its offset is still counted from the start of IDProperty, not
  // from the start of data.
  const char* field;
  // The test host's value in bytes. This is the side under test; the SDNA supplies the value it is
  // held against.
  std::size_t offset;
};

// Lookup goes by the two strings alone, so rows may stand in any order and those of one record
// need not be together: Nurb, Key, KeyBlock, Bone and bPoseChannel each come up in two places. The
// string must be SDNA's own name even where the constant is called otherwise, as in the row that
// looks up alfa for kBezTriple_tilt. A constant is checked only if it has a row here, so a new one
// in host_layout.h needs a new row.
const FieldOffset kFieldOffsets[] = {
    {"ListBase", "first", th::layout::kListBase_first},
    {"ListBase", "last", th::layout::kListBase_last},
    {"Link", "next", th::layout::kLink_next},
    {"Link", "prev", th::layout::kLink_prev},
    {"wmWindow", "view_layer_name", th::layout::kwmWindow_view_layer_name},
    {"wmWindow", "eventstate", th::layout::kwmWindow_eventstate},
    {"bScreen", "areabase", th::layout::kbScreen_areabase},
    {"ScrArea", "spacetype", th::layout::kScrArea_spacetype},
    {"ScrArea", "do_refresh", th::layout::kScrArea_do_refresh},
    {"ScrArea", "spacedata", th::layout::kScrArea_spacedata},
    {"ScrArea", "regionbase", th::layout::kScrArea_regionbase},
    {"ARegion", "v2d", th::layout::kARegion_v2d},
    {"ARegion", "winrct", th::layout::kARegion_winrct},
    {"ARegion", "drawrct", th::layout::kARegion_drawrct},
    {"ARegion", "regiontype", th::layout::kARegion_regiontype},
    {"ARegion", "sizex", th::layout::kARegion_sizex},
    {"ARegion", "sizey", th::layout::kARegion_sizey},
    {"ARegion", "do_draw", th::layout::kARegion_do_draw},
    {"ARegion", "regiondata", th::layout::kARegion_regiondata},
    {"View2D", "cur", th::layout::kView2D_cur},
    {"View2D", "mask", th::layout::kView2D_mask},
    {"RegionView3D", "winmat", th::layout::kRegionView3D_winmat},
    {"RegionView3D", "viewmat", th::layout::kRegionView3D_viewmat},
    {"RegionView3D", "persmat", th::layout::kRegionView3D_persmat},
    {"RegionView3D", "is_persp", th::layout::kRegionView3D_is_persp},
    {"RegionView3D", "persp", th::layout::kRegionView3D_persp},
    {"SpaceNode", "spacetype", th::layout::kSpaceNode_spacetype},
    {"SpaceNode", "nodetree", th::layout::kSpaceNode_nodetree},
    {"SpaceNode", "tree_idname", th::layout::kSpaceNode_tree_idname},
    {"ID", "next", th::layout::kID_next},
    {"ID", "prev", th::layout::kID_prev},
    {"ID", "lib", th::layout::kID_lib},
    {"ID", "name", th::layout::kID_name},
    {"ID", "flag", th::layout::kID_flag},
    {"ID", "tag", th::layout::kID_tag},
    {"ID", "us", th::layout::kID_us},
    {"ID", "properties", th::layout::kID_properties},
    {"Library", "filepath", th::layout::kLibrary_filepath},
    {"IDProperty", "next", th::layout::kIDProperty_next},
    {"IDProperty", "prev", th::layout::kIDProperty_prev},
    {"IDProperty", "type", th::layout::kIDProperty_type},
    {"IDProperty", "subtype", th::layout::kIDProperty_subtype},
    {"IDProperty", "flag", th::layout::kIDProperty_flag},
    {"IDProperty", "name", th::layout::kIDProperty_name},
    {"IDProperty", "data.pointer", th::layout::kIDProperty_data_pointer},
    {"IDProperty", "data.group", th::layout::kIDProperty_data_group},
    {"IDProperty", "data.val", th::layout::kIDProperty_data_val},
    {"IDProperty", "len", th::layout::kIDProperty_len},
    {"IDProperty", "totallen", th::layout::kIDProperty_totallen},
    {"Scene", "base", th::layout::kScene_base},
    {"Scene", "view_layers", th::layout::kScene_view_layers},
    {"ViewLayer", "name", th::layout::kViewLayer_name},
    {"ViewLayer", "flag", th::layout::kViewLayer_flag},
    {"ViewLayer", "object_bases", th::layout::kViewLayer_object_bases},
    {"Base", "flag", th::layout::kBase_flag},
    {"Base", "object", th::layout::kBase_object},
    {"Object", "type", th::layout::kObject_type},
    {"Object", "parent", th::layout::kObject_parent},
    {"Object", "data", th::layout::kObject_data},
    {"Object", "mode", th::layout::kObject_mode},
    {"Object", "loc", th::layout::kObject_loc},
    {"Object", "size", th::layout::kObject_size},
    {"Object", "rot", th::layout::kObject_rot},
    {"Object", "quat", th::layout::kObject_quat},
    {"Object", "obmat", th::layout::kObject_obmat},
    {"Object", "imat", th::layout::kObject_imat},
    {"Object", "flag", th::layout::kObject_flag},
    {"Object", "restrictflag", th::layout::kObject_restrictflag},
    {"Object", "shapenr", th::layout::kObject_shapenr},
    {"Mesh", "key", th::layout::kMesh_key},
    {"Mesh", "mpoly", th::layout::kMesh_mpoly},
    {"Mesh", "mloop", th::layout::kMesh_mloop},
    {"Mesh", "mloopuv", th::layout::kMesh_mloopuv},
    {"Mesh", "mface", th::layout::kMesh_mface},
    {"Mesh", "mtface", th::layout::kMesh_mtface},
    {"Mesh", "tface", th::layout::kMesh_tface},
    {"Mesh", "mvert", th::layout::kMesh_mvert},
    {"Mesh", "medge", th::layout::kMesh_medge},
    {"Mesh", "dvert", th::layout::kMesh_dvert},
    {"Mesh", "mcol", th::layout::kMesh_mcol},
    {"Mesh", "texcomesh", th::layout::kMesh_texcomesh},
    {"Mesh", "totvert", th::layout::kMesh_totvert},
    {"Mesh", "totedge", th::layout::kMesh_totedge},
    {"Mesh", "totface", th::layout::kMesh_totface},
    {"Mesh", "totselect", th::layout::kMesh_totselect},
    {"Mesh", "totpoly", th::layout::kMesh_totpoly},
    {"Mesh", "totloop", th::layout::kMesh_totloop},
    {"MVert", "co", th::layout::kMVert_co},
    {"MVert", "flag", th::layout::kMVert_flag},
    {"MEdge", "v1", th::layout::kMEdge_v1},
    {"MEdge", "v2", th::layout::kMEdge_v2},
    {"MEdge", "flag", th::layout::kMEdge_flag},
    {"MPoly", "loopstart", th::layout::kMPoly_loopstart},
    {"MPoly", "totloop", th::layout::kMPoly_totloop},
    {"MPoly", "mat_nr", th::layout::kMPoly_mat_nr},
    {"MPoly", "flag", th::layout::kMPoly_flag},
    {"MLoop", "v", th::layout::kMLoop_v},
    {"MLoop", "e", th::layout::kMLoop_e},
    {"MLoopUV", "uv", th::layout::kMLoopUV_uv},
    {"MLoopUV", "flag", th::layout::kMLoopUV_flag},
    {"MDeformVert", "dw", th::layout::kMDeformVert_dw},
    {"MDeformWeight", "weight", th::layout::kMDeformWeight_weight},
    {"Key", "refkey", th::layout::kKey_refkey},
    {"Key", "block", th::layout::kKey_block},
    {"KeyBlock", "totelem", th::layout::kKeyBlock_totelem},
    {"KeyBlock", "data", th::layout::kKeyBlock_data},
    {"Curve", "nurb", th::layout::kCurve_nurb},
    {"Curve", "key", th::layout::kCurve_key},
    {"Nurb", "type", th::layout::kNurb_type},
    {"Nurb", "pntsu", th::layout::kNurb_pntsu},
    {"Nurb", "pntsv", th::layout::kNurb_pntsv},
    {"Nurb", "bp", th::layout::kNurb_bp},
    {"BPoint", "vec", th::layout::kBPoint_vec},
    {"BPoint", "f1", th::layout::kBPoint_f1},
    {"Nurb", "bezt", th::layout::kNurb_bezt},
    {"BezTriple", "vec", th::layout::kBezTriple_vec},
    {"BezTriple", "alfa", th::layout::kBezTriple_tilt},
    {"BezTriple", "radius", th::layout::kBezTriple_radius},
    {"BezTriple", "f1", th::layout::kBezTriple_f1},
    {"BezTriple", "f2", th::layout::kBezTriple_f2},
    {"BezTriple", "f3", th::layout::kBezTriple_f3},
    {"Key", "elemsize", th::layout::kKey_elemsize},
    {"KeyBlock", "name", th::layout::kKeyBlock_name},
    {"Bone", "parent", th::layout::kBone_parent},
    {"Bone", "name", th::layout::kBone_name},
    {"bPoseChannel", "parent", th::layout::kbPoseChannel_parent},
    {"bNodeTree", "idname", th::layout::kbNodeTree_idname},
    {"bNode", "prop", th::layout::kbNode_prop},
    {"bNode", "idname", th::layout::kbNode_idname},
    {"bNode", "name", th::layout::kbNode_name},
    {"bNode", "inputs", th::layout::kbNode_inputs},
    {"bNode", "outputs", th::layout::kbNode_outputs},
    {"bNode", "label", th::layout::kbNode_label},
    {"bNodeSocket", "identifier", th::layout::kbNodeSocket_identifier},
    {"bNodeSocket", "link", th::layout::kbNodeSocket_link},
    {"bNodeLink", "fromnode", th::layout::kbNodeLink_fromnode},
    {"bNodeLink", "tonode", th::layout::kbNodeLink_tonode},
    {"bNodeLink", "fromsock", th::layout::kbNodeLink_fromsock},
    {"bNodeLink", "tosock", th::layout::kbNodeLink_tosock},
    {"bPoseChannel", "name", th::layout::kbPoseChannel_name},
    {"bPoseChannel", "bone", th::layout::kbPoseChannel_bone},
    {"bPoseChannel", "chan_mat", th::layout::kbPoseChannel_chan_mat},
    {"bPoseChannel", "pose_mat", th::layout::kbPoseChannel_pose_mat},
    {"bPoseChannel", "pose_head", th::layout::kbPoseChannel_pose_head},
    {"bPoseChannel", "pose_tail", th::layout::kbPoseChannel_pose_tail},
    {"Bone", "roll", th::layout::kBone_roll},
    {"Bone", "head", th::layout::kBone_head},
    {"Bone", "tail", th::layout::kBone_tail},
    {"Bone", "bone_mat", th::layout::kBone_bone_mat},
    {"Bone", "arm_head", th::layout::kBone_arm_head},
    {"Bone", "arm_tail", th::layout::kBone_arm_tail},
    {"Bone", "arm_mat", th::layout::kBone_arm_mat},
};

// A wrong size can hide behind right offsets, which is why sizes have a table of their own. Where
// records are packed in an array the size is the stride: if it were 4 bytes short, element 3 would
// start 12 bytes early although every offset inside an element was correct.
struct RecordSize {
  const char* record;
  // Size of the whole record, so it also reflects fields the offset table leaves out: a field
  // added after the last listed one changes the size while the listed offsets stay the same.
  std::size_t size;
};

// Link is the one record with offsets above and no size here. wmEvent has no row in either table:
// it is a run-time struct that Blender does not save, so the SDNA of a .blend file does not
// describe it.
const RecordSize kRecordSizes[] = {
    {"ListBase", th::layout::kListBaseSize},
    {"wmWindow", th::layout::kwmWindowSize},
    {"bScreen", th::layout::kbScreenSize},
    {"ScrArea", th::layout::kScrAreaSize},
    {"ARegion", th::layout::kARegionSize},
    {"View2D", th::layout::kView2DSize},
    {"RegionView3D", th::layout::kRegionView3DSize},
    {"SpaceNode", th::layout::kSpaceNodeSize},
    {"ID", th::layout::kIDSize},
    {"Library", th::layout::kLibrarySize},
    {"IDProperty", th::layout::kIDPropertySize},
    {"Scene", th::layout::kSceneSize},
    {"ViewLayer", th::layout::kViewLayerSize},
    {"Base", th::layout::kBaseSize},
    {"Object", th::layout::kObjectSize},
    {"Mesh", th::layout::kMeshSize},
    {"MVert", th::layout::kMVertSize},
    {"MEdge", th::layout::kMEdgeSize},
    {"MPoly", th::layout::kMPolySize},
    {"MLoop", th::layout::kMLoopSize},
    {"MLoopUV", th::layout::kMLoopUVSize},
    {"MDeformVert", th::layout::kMDeformVertSize},
    {"MDeformWeight", th::layout::kMDeformWeightSize},
    {"Key", th::layout::kKeySize},
    {"KeyBlock", th::layout::kKeyBlockSize},
    {"Curve", th::layout::kCurveSize},
    {"Nurb", th::layout::kNurbSize},
    {"BPoint", th::layout::kBPointSize},
    {"BezTriple", th::layout::kBezTripleSize},
    {"bNodeTree", th::layout::kbNodeTreeSize},
    {"bNode", th::layout::kbNodeSize},
    {"bNodeSocket", th::layout::kbNodeSocketSize},
    {"bNodeLink", th::layout::kbNodeLinkSize},
    {"bPoseChannel", th::layout::kbPoseChannelSize},
    {"Bone", th::layout::kBoneSize},
};

// Loads the SDNA the tables are held against. Each test calls it for itself, so neither needs the
// other to have run first and either can be picked alone by a filter.
std::shared_ptr<const blend::Sdna> reference_layout() {
  std::string error;
  // error is local and is not passed on, so callers learn of a failure by the null pointer alone
  // and must test for it before using the layout.
  return blend::load_reference_layout(blend::default_reference_path(), error);
}

// Walks the table and asks the SDNA for each pair. A missing name and a wrong number are treated
// differently: the first ends the test at that row, the second is recorded and the walk goes on.
TEST(BlendHostLayout, EveryOffsetOfTheTestHostIsBlenders) {
  // The skip comes before the load, so that a checkout without the release file is reported as
  // skipped and not as failed by the null check below.
  BLEND_SKIP_WITHOUT("lukebitts-blend_2_80.blend");
  std::shared_ptr<const blend::Sdna> sdna = reference_layout();
  // Fatal, since the loop dereferences sdna for every row.
  ASSERT_NE(sdna, nullptr);
  for (const FieldOffset& f : kFieldOffsets) {
    // Names the row in a failure message, for instance "IDProperty.data.pointer"; the comparison
    // alone would show two bare numbers. The first operand is made a std::string because two char
    // pointers cannot be joined with +. The trace lasts until the end of the loop body, so a row's
    // failure carries only its own name.
    SCOPED_TRACE(std::string(f.record) + "." + f.field);
    auto offset = sdna->field_offset(f.record, f.field);
    // An empty optional means the SDNA has no such record or field. Reading *offset would then be
    // undefined, so this check has to be fatal; the rows after it stay unchecked until the name is
    // put right.
    ASSERT_TRUE(offset.has_value());
    // Not fatal, so one run lists every wrong offset. When one field shifts, those behind it in
    // the record tend to shift too, and the whole group shows up together.
    EXPECT_EQ(*offset, f.offset);
  }
}

// The same walk for whole records, keyed by the record name alone. As a separate test it still
// runs when an unknown field name has stopped the offset test.
TEST(BlendHostLayout, EveryRecordSizeOfTheTestHostIsBlenders) {
  // Each test needs its own skip: skipping one does not keep the other from running.
  BLEND_SKIP_WITHOUT("lukebitts-blend_2_80.blend");
  std::shared_ptr<const blend::Sdna> sdna = reference_layout();
  ASSERT_NE(sdna, nullptr);
  for (const RecordSize& r : kRecordSizes) {
    // The record name is enough to tell the row, as no record is listed twice in this table.
    SCOPED_TRACE(r.record);
    auto size = sdna->struct_size(r.record);
    // Guards the dereference below and ends the test at the first record the SDNA does not know.
    ASSERT_TRUE(size.has_value());
    // The sizes must be equal; enough room will not do. A larger size would keep a single record
    // within bounds but move every array element after the first.
    EXPECT_EQ(*size, r.size);
  }
}

}  // namespace
