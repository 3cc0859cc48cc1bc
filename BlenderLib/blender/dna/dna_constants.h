// Blender 2.80's host values, under Blender's own names: record types, space
// and region types, redraw flags, event codes, selection and restriction
// bits, ID-property types and the ID flags and tags.
//
// Only the values the module uses are declared. Blender defines them as
// macros and enums; here they are typed constants of the width of the field
// that holds them.
#pragma once

// Object.type
inline constexpr short OB_MESH = 1;
inline constexpr short OB_CURVE = 2;
inline constexpr short OB_SURF = 3;  // a surface: its data is a Curve too

// ScrArea.spacetype and SpaceLink.spacetype
inline constexpr char SPACE_VIEW3D = 1;
inline constexpr char SPACE_NODE = 16;

// ARegion.regiontype
inline constexpr short RGN_TYPE_WINDOW = 0;

// ARegion.do_draw
inline constexpr short RGN_DRAW = 1;
inline constexpr short RGN_DRAW_PARTIAL = 2;
inline constexpr short RGN_DRAWING = 4;
inline constexpr short RGN_DRAW_NO_REBUILD = 16;

// wmEvent.type
inline constexpr short LEFTMOUSE = 1;
inline constexpr short MIDDLEMOUSE = 2;
inline constexpr short RIGHTMOUSE = 3;
inline constexpr short WKEY = 0x77;
inline constexpr short ESCKEY = 0xda;

// wmEvent.val
inline constexpr short KM_PRESS = 1;
inline constexpr short KM_RELEASE = 2;

// RegionView3D.persp
inline constexpr char RV3D_CAMOB = 2;

// View2D projection: a point outside the view
inline constexpr int V2D_IS_CLIPPED = 12000;

// ViewLayer.flag
inline constexpr short VIEW_LAYER_RENDER = 1;

// Base.flag
inline constexpr short BASE_SELECTED = 1;

// Object.restrictflag (bit 1, value 1, hides the object in viewports)
inline constexpr char OB_RESTRICT_VIEWPORT = 1;
inline constexpr char OB_RESTRICT_SELECT = 2;
inline constexpr char OB_RESTRICT_RENDER = 4;

// Selection bit of MVert.flag, MEdge.flag, BPoint.f1, Object.flag
inline constexpr int SELECT = 1;

// MPoly.flag
inline constexpr char ME_SMOOTH = 1;
inline constexpr char ME_FACE_SEL = 2;

// Nurb.type
inline constexpr short CU_BEZIER = 1;

// IDProperty.type
inline constexpr char IDP_STRING = 0;
inline constexpr char IDP_INT = 1;
inline constexpr char IDP_FLOAT = 2;
inline constexpr char IDP_ARRAY = 5;
inline constexpr char IDP_GROUP = 6;
inline constexpr char IDP_ID = 7;
inline constexpr char IDP_DOUBLE = 8;
inline constexpr char IDP_IDPARRAY = 9;

// IDProperty.flag
inline constexpr short IDP_FLAG_GHOST = 0x80;

// Text widths, terminator included
inline constexpr int MAX_IDPROP_NAME = 64;
inline constexpr int MAX_ID_NAME = 66;

// The two-letter codes that begin ID.name
inline constexpr char ID_CODE_OB[3] = "OB";
inline constexpr char ID_CODE_IM[3] = "IM";

// ID.flag
inline constexpr short LIB_FAKEUSER = 512;

// ID.tag
inline constexpr int LIB_TAG_EXTRAUSER = 4;
inline constexpr int LIB_TAG_EXTRAUSER_SET = 128;
