// The test host's own table of Blender 2.80 (64-bit) record layouts: byte
// offsets of the fields the module uses, the sizes of the records, and the
// host values the tests put into them.
//
// This table is deliberately independent of the module's record headers, so
// that an offset mistake on either side shows up as a failing test.
//
// Index: [SECTION] Lists and rectangles, [SECTION] Context and window,
// [SECTION] Screen, [SECTION] Main and ID, [SECTION] Scene, [SECTION] Object,
// [SECTION] Mesh, [SECTION] Curve, [SECTION] Nodes, [SECTION] Armature,
// [SECTION] Host values
#pragma once

#include <cstddef>

namespace th::layout {

// [SECTION] Lists and rectangles
constexpr std::size_t kListBaseSize = 16;
constexpr std::size_t kListBase_first = 0;
constexpr std::size_t kListBase_last = 8;
constexpr std::size_t kLink_next = 0;
constexpr std::size_t kLink_prev = 8;
constexpr std::size_t kRectSize = 16;  // rcti and rctf: xmin, xmax, ymin, ymax
constexpr std::size_t kRect_xmin = 0;
constexpr std::size_t kRect_xmax = 4;
constexpr std::size_t kRect_ymin = 8;
constexpr std::size_t kRect_ymax = 12;

// [SECTION] Context and window
// bContext and wmEvent are never saved to a file: their sizes cover the
// fields that follow the used ones in the host's source.
constexpr std::size_t kbContextSize = 120;
constexpr std::size_t kbContext_wm_window = 16;
constexpr std::size_t kbContext_wm_screen = 32;
constexpr std::size_t kbContext_wm_area = 40;
constexpr std::size_t kbContext_wm_region = 48;
constexpr std::size_t kbContext_data_main = 88;
constexpr std::size_t kbContext_data_scene = 96;

constexpr std::size_t kwmWindowSize = 336;
constexpr std::size_t kwmWindow_view_layer_name = 56;  // char[64]
constexpr std::size_t kwmWindow_view_layer_name_size = 64;
constexpr std::size_t kwmWindow_eventstate = 216;

constexpr std::size_t kwmEventSize = 32;
constexpr std::size_t kwmEvent_type = 16;  // short
constexpr std::size_t kwmEvent_val = 18;   // short
constexpr std::size_t kwmEvent_x = 20;     // int
constexpr std::size_t kwmEvent_y = 24;     // int

// [SECTION] Screen
constexpr std::size_t kbScreenSize = 280;
constexpr std::size_t kbScreen_areabase = 184;

constexpr std::size_t kScrAreaSize = 184;
constexpr std::size_t kScrArea_spacetype = 72;   // char
constexpr std::size_t kScrArea_do_refresh = 81;  // char
constexpr std::size_t kScrArea_spacedata = 104;
constexpr std::size_t kScrArea_regionbase = 120;

constexpr std::size_t kARegionSize = 408;
constexpr std::size_t kARegion_v2d = 16;  // View2D, embedded
constexpr std::size_t kARegion_winrct = 184;
constexpr std::size_t kARegion_drawrct = 200;
constexpr std::size_t kARegion_regiontype = 222;  // short
constexpr std::size_t kARegion_sizex = 228;       // short
constexpr std::size_t kARegion_sizey = 230;       // short
constexpr std::size_t kARegion_do_draw = 232;     // short
constexpr std::size_t kARegion_regiondata = 392;

constexpr std::size_t kView2DSize = 168;
constexpr std::size_t kView2D_cur = 16;   // rctf
constexpr std::size_t kView2D_mask = 64;  // rcti

constexpr std::size_t kRegionView3DSize = 936;
constexpr std::size_t kRegionView3D_winmat = 0;  // float[4][4]
constexpr std::size_t kRegionView3D_viewmat = 64;
constexpr std::size_t kRegionView3D_persmat = 192;
constexpr std::size_t kRegionView3D_is_persp = 880;  // char
constexpr std::size_t kRegionView3D_persp = 881;     // char

constexpr std::size_t kSpaceNodeSize = 400;
constexpr std::size_t kSpaceNode_spacetype = 32;  // char
constexpr std::size_t kSpaceNode_nodetree = 272;
constexpr std::size_t kSpaceNode_tree_idname = 288;  // char[64]

// [SECTION] Main and ID
// Main is never saved to a file: its size covers the lists used.
constexpr std::size_t kMainSize = 1240;
constexpr std::size_t kMain_scenes = 1096;
constexpr std::size_t kMain_images = 1224;

constexpr std::size_t kIDSize = 152;
constexpr std::size_t kID_next = 0;
constexpr std::size_t kID_prev = 8;
constexpr std::size_t kID_lib = 24;
constexpr std::size_t kID_name = 32;  // char[66], two-letter code first
constexpr std::size_t kID_name_size = 66;
constexpr std::size_t kID_flag = 98;  // short
constexpr std::size_t kID_tag = 100;  // int
constexpr std::size_t kID_us = 104;   // int
constexpr std::size_t kID_properties = 120;

constexpr std::size_t kLibrarySize = 2232;
constexpr std::size_t kLibrary_filepath = 1184;  // char[1024]

// Images: only the ID head is used.
constexpr std::size_t kImageSize = kIDSize;

constexpr std::size_t kIDPropertySize = 128;
constexpr std::size_t kIDProperty_next = 0;
constexpr std::size_t kIDProperty_prev = 8;
constexpr std::size_t kIDProperty_type = 16;     // char
constexpr std::size_t kIDProperty_subtype = 17;  // char
constexpr std::size_t kIDProperty_flag = 18;     // short
constexpr std::size_t kIDProperty_name = 20;     // char[64]
constexpr std::size_t kIDProperty_name_size = 64;
constexpr std::size_t kIDProperty_data_pointer = 88;
constexpr std::size_t kIDProperty_data_group = 96;  // ListBase
constexpr std::size_t kIDProperty_data_val = 112;   // int
constexpr std::size_t kIDProperty_len = 120;
constexpr std::size_t kIDProperty_totallen = 124;

// [SECTION] Scene
constexpr std::size_t kSceneSize = 6392;
constexpr std::size_t kScene_base = 184;  // the legacy base list
constexpr std::size_t kScene_view_layers = 5200;

constexpr std::size_t kViewLayerSize = 264;
constexpr std::size_t kViewLayer_name = 16;  // char[64]
constexpr std::size_t kViewLayer_name_size = 64;
constexpr std::size_t kViewLayer_flag = 80;  // short
constexpr std::size_t kViewLayer_object_bases = 88;

constexpr std::size_t kBaseSize = 64;
constexpr std::size_t kBase_flag = 18;  // short
constexpr std::size_t kBase_object = 32;

// [SECTION] Object
constexpr std::size_t kObjectSize = 1416;
constexpr std::size_t kObject_type = 184;  // short
constexpr std::size_t kObject_parent = 264;
constexpr std::size_t kObject_data = 336;
constexpr std::size_t kObject_mode = 512;  // int
constexpr std::size_t kObject_loc = 544;   // float[3]
constexpr std::size_t kObject_size = 568;  // float[3]
constexpr std::size_t kObject_rot = 604;   // float[3]
constexpr std::size_t kObject_quat = 628;  // float[4]
constexpr std::size_t kObject_obmat = 692;  // float[4][4]
constexpr std::size_t kObject_imat = 884;   // float[4][4]
constexpr std::size_t kObject_flag = 1016;          // short
constexpr std::size_t kObject_restrictflag = 1082;  // char
constexpr std::size_t kObject_shapenr = 1084;       // short

// [SECTION] Mesh
constexpr std::size_t kMeshSize = 1576;
constexpr std::size_t kMesh_key = 176;
constexpr std::size_t kMesh_mpoly = 200;
constexpr std::size_t kMesh_mloop = 208;
constexpr std::size_t kMesh_mloopuv = 216;
constexpr std::size_t kMesh_mface = 232;
constexpr std::size_t kMesh_mtface = 240;
constexpr std::size_t kMesh_tface = 248;
constexpr std::size_t kMesh_mvert = 256;
constexpr std::size_t kMesh_medge = 264;
constexpr std::size_t kMesh_dvert = 272;
constexpr std::size_t kMesh_mcol = 280;
constexpr std::size_t kMesh_texcomesh = 288;
constexpr std::size_t kMesh_totvert = 1344;
constexpr std::size_t kMesh_totedge = 1348;
constexpr std::size_t kMesh_totface = 1352;
constexpr std::size_t kMesh_totselect = 1356;
constexpr std::size_t kMesh_totpoly = 1360;
constexpr std::size_t kMesh_totloop = 1364;

constexpr std::size_t kMVertSize = 20;
constexpr std::size_t kMVert_co = 0;     // float[3]
constexpr std::size_t kMVert_flag = 18;  // char
constexpr std::size_t kMEdgeSize = 12;
constexpr std::size_t kMEdge_v1 = 0;
constexpr std::size_t kMEdge_v2 = 4;
constexpr std::size_t kMEdge_flag = 10;  // short
constexpr std::size_t kMPolySize = 12;
constexpr std::size_t kMPoly_loopstart = 0;
constexpr std::size_t kMPoly_totloop = 4;
constexpr std::size_t kMPoly_mat_nr = 8;  // short
constexpr std::size_t kMPoly_flag = 10;   // char
constexpr std::size_t kMLoopSize = 8;
constexpr std::size_t kMLoop_v = 0;
constexpr std::size_t kMLoop_e = 4;
constexpr std::size_t kMLoopUVSize = 12;
constexpr std::size_t kMLoopUV_uv = 0;   // float[2]
constexpr std::size_t kMLoopUV_flag = 8;  // int
constexpr std::size_t kMDeformVertSize = 16;
constexpr std::size_t kMDeformVert_dw = 0;
constexpr std::size_t kMDeformVert_totweight = 8;  // int
constexpr std::size_t kMDeformWeightSize = 8;
constexpr std::size_t kMDeformWeight_def_nr = 0;  // int
constexpr std::size_t kMDeformWeight_weight = 4;  // float

constexpr std::size_t kKeySize = 256;
constexpr std::size_t kKey_refkey = 160;
constexpr std::size_t kKey_block = 208;
constexpr std::size_t kKeyBlockSize = 184;
constexpr std::size_t kKeyBlock_totelem = 32;
constexpr std::size_t kKeyBlock_data = 40;

// [SECTION] Curve
constexpr std::size_t kCurveSize = 576;
constexpr std::size_t kCurve_nurb = 168;
constexpr std::size_t kCurve_key = 224;
constexpr std::size_t kNurbSize = 88;
constexpr std::size_t kNurb_type = 16;  // short
constexpr std::size_t kNurb_pntsu = 24;
constexpr std::size_t kNurb_pntsv = 28;
constexpr std::size_t kNurb_bp = 64;
constexpr std::size_t kBPointSize = 36;
constexpr std::size_t kBPoint_vec = 0;  // float[4]
constexpr std::size_t kBPoint_f1 = 24;  // short
// Bezier splines and curve shape keys.
constexpr std::size_t kNurb_bezt = 72;
constexpr std::size_t kBezTripleSize = 72;
constexpr std::size_t kBezTriple_vec = 0;  // float[3][3]: left handle, point, right handle
constexpr std::size_t kBezTriple_tilt = 36;  // float (SDNA: alfa)
constexpr std::size_t kBezTriple_radius = 44;  // float
constexpr std::size_t kBezTriple_f1 = 51;  // char, one per handle and the point
constexpr std::size_t kBezTriple_f2 = 52;
constexpr std::size_t kBezTriple_f3 = 53;
constexpr std::size_t kKey_elemsize = 200;  // int: bytes of one element of KeyBlock.data
constexpr std::size_t kKeyBlock_name = 48;  // char[64]
constexpr std::size_t kKeyBlock_name_size = 64;

// [SECTION] Nodes
constexpr std::size_t kbNodeTreeSize = 464;
constexpr std::size_t kbNodeTree_idname = 168;  // char[64]
constexpr std::size_t kbNodeSize = 480;
constexpr std::size_t kbNode_prop = 24;
constexpr std::size_t kbNode_idname = 40;  // char[64]
constexpr std::size_t kbNode_name = 104;   // char[64]
constexpr std::size_t kbNode_inputs = 200;
constexpr std::size_t kbNode_outputs = 216;
constexpr std::size_t kbNode_label = 320;  // char[64]
constexpr std::size_t kbNodeSocketSize = 352;
constexpr std::size_t kbNodeSocket_identifier = 32;  // char[64]
constexpr std::size_t kbNodeSocket_link = 296;
constexpr std::size_t kbNodeLinkSize = 56;
constexpr std::size_t kbNodeLink_fromnode = 16;
constexpr std::size_t kbNodeLink_tonode = 24;
constexpr std::size_t kbNodeLink_fromsock = 32;
constexpr std::size_t kbNodeLink_tosock = 40;

// [SECTION] Armature
constexpr std::size_t kbPoseChannelSize = 896;
constexpr std::size_t kbPoseChannel_name = 40;  // char[64]
constexpr std::size_t kbPoseChannel_bone = 120;
constexpr std::size_t kbPoseChannel_chan_mat = 280;  // float[4][4]
constexpr std::size_t kbPoseChannel_pose_mat = 344;  // float[4][4]
constexpr std::size_t kbPoseChannel_pose_head = 600;  // float[3]
constexpr std::size_t kbPoseChannel_pose_tail = 612;  // float[3]
constexpr std::size_t kBoneSize = 384;
constexpr std::size_t kBone_roll = 112;      // float
constexpr std::size_t kBone_head = 116;      // float[3]
constexpr std::size_t kBone_tail = 128;      // float[3]
constexpr std::size_t kBone_bone_mat = 140;  // float[3][3]
constexpr std::size_t kBone_arm_head = 180;  // float[3]
constexpr std::size_t kBone_arm_tail = 192;  // float[3]
constexpr std::size_t kBone_arm_mat = 204;   // float[4][4]
constexpr std::size_t kBone_parent = 24;
constexpr std::size_t kBone_name = 48;  // char[64]
constexpr std::size_t kBone_name_size = 64;
constexpr std::size_t kbPoseChannel_name_size = 64;
constexpr std::size_t kbPoseChannel_parent = 128;

// [SECTION] Host values
constexpr short kOB_MESH = 1;
constexpr short kOB_CURVE = 2;
constexpr short kOB_EMPTY = 0;
constexpr short kOB_SURF = 3;
constexpr char kSPACE_VIEW3D = 1;
constexpr char kSPACE_OUTLINER = 3;
constexpr char kSPACE_PROPERTIES = 4;
constexpr char kSPACE_NODE = 16;
constexpr short kRGN_TYPE_WINDOW = 0;
constexpr short kRGN_TYPE_HEADER = 1;
constexpr short kRGN_TYPE_UI = 4;
constexpr short kRGN_TYPE_TOOLS = 5;
constexpr short kRGN_DRAW = 1;
constexpr short kRGN_DRAW_PARTIAL = 2;
constexpr short kRGN_DRAWING = 4;
constexpr short kRGN_DRAW_NO_REBUILD = 16;
constexpr short kLEFTMOUSE = 1;
constexpr short kMIDDLEMOUSE = 2;
constexpr short kRIGHTMOUSE = 3;
constexpr short kWKEY = 0x77;
constexpr short kESCKEY = 0xda;
constexpr short kKM_PRESS = 1;
constexpr short kKM_RELEASE = 2;
constexpr char kRV3D_CAMOB = 2;
constexpr short kVIEW_LAYER_RENDER = 1;
constexpr short kBASE_SELECTED = 1;
constexpr char kOB_RESTRICT_VIEWPORT = 1;
constexpr char kOB_RESTRICT_SELECT = 2;
constexpr char kOB_RESTRICT_RENDER = 4;
constexpr int kSELECT = 1;
constexpr char kME_SMOOTH = 1;
constexpr char kME_FACE_SEL = 2;
constexpr char kIDP_STRING = 0;
constexpr char kIDP_INT = 1;
constexpr char kIDP_FLOAT = 2;
constexpr char kIDP_ARRAY = 5;
constexpr char kIDP_GROUP = 6;
constexpr char kIDP_ID = 7;
constexpr char kIDP_DOUBLE = 8;
constexpr char kIDP_IDPARRAY = 9;
constexpr short kIDP_FLAG_GHOST = 0x80;
constexpr short kLIB_FAKEUSER = 512;
constexpr int kLIB_TAG_EXTRAUSER = 4;
constexpr int kLIB_TAG_EXTRAUSER_SET = 128;

}  // namespace th::layout
