// The view exports: projection between world space, the 3D view's region
// pixels and the node editor, and the overlay hand-over to the script
// side's draw callback. Declared for the tests and for callers inside the
// module. The host fields they read are listed in exports.cpp; they write
// no host record.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"
#include "BlenderLib/blender/dna/dna_screen.h"
#include "BlenderLib/view/overlay_handover.h"
#include "platform/plat_export.h"

TARNIX_EXPORT int location_3d_to_region_2d凸(ARegion* region, RegionView3D* rv3d, const float co[3], float out[2]);
TARNIX_EXPORT void region_2d_to_vector_3d(bContext* C, float out[3]);
TARNIX_EXPORT void region_2d_to_location_3d(bContext* C, const float depth[3], float loc[3], float up[3],
                                            int mouse[2]);
TARNIX_EXPORT void Δ鼠镜位(bContext* C, const int mouse[2], float out[3], float viewInv[16], float clamp);
// A force of 256 acts as 0, since its low byte is zero. Call this before 下上一一画2d, which finds its
// region in the map filled here.
TARNIX_EXPORT void Δ载入v2dLIB(bContext* C, int force);

// For each group, a NULL array skips it and leaves its count unwritten, except that a negative
// used count is still passed on with the colour. NULL count and colour pointers are accepted.
// Arrays need room for the reported size or the list's length, whichever is smaller.
TARNIX_EXPORT void 下上画bl(int* pointCount, RegionPoint2* points, float pointColour[4], int* segmentCount,
                          RegionPoint2 (*segments)[2], float segmentColour[4], int* polylineCount,
                          RegionPoint2 (*polylines)[4], float polylineColour[4], int* triCount,
                          RegionSlot4 (*tris)[4], int* quadCount, RegionSlot4 (*quads)[5], int* faceCount,
                          RegionSlot4 (*faces)[5]);
// Suffixes 0 to 3 name the curve; segments and faces are shared by all four.
TARNIX_EXPORT void 下上曲线画(int* handleCount0, RegionPoint2* handles0, float handleColour0[4], int* handleCount1,
                           RegionPoint2* handles1, float handleColour1[4], int* handleCount2,
                           RegionPoint2* handles2, float handleColour2[4], int* handleCount3,
                           RegionPoint2* handles3, float handleColour3[4], int* segmentCount,
                           RegionPoint2 (*segments)[2], float segmentColour[4], int* polylineCount0,
                           RegionPoint2 (*polylines0)[4], float polylineColour0[4], int* polylineCount1,
                           RegionPoint2 (*polylines1)[4], float polylineColour1[4], int* polylineCount2,
                           RegionPoint2 (*polylines2)[4], float polylineColour2[4], int* polylineCount3,
                           RegionPoint2 (*polylines3)[4], float polylineColour3[4], int* faceCount,
                           RegionSlot4 (*faces)[5]);
// Suffixes 0 to 3 name the arc, each with its own handles and segments, so any group can be left
// out with a NULL array.
TARNIX_EXPORT void 下上圆画(int* handleCount0, RegionPoint2* handles0, float handleColour0[4], int* segmentCount0,
                          RegionPoint2 (*segments0)[2], float segmentColour0[4], int* handleCount1,
                          RegionPoint2* handles1, float handleColour1[4], int* segmentCount1,
                          RegionPoint2 (*segments1)[2], float segmentColour1[4], int* handleCount2,
                          RegionPoint2* handles2, float handleColour2[4], int* segmentCount2,
                          RegionPoint2 (*segments2)[2], float segmentColour2[4], int* handleCount3,
                          RegionPoint2* handles3, float handleColour3[4], int* segmentCount3,
                          RegionPoint2 (*segments3)[2], float segmentColour3[4]);
// One triangle per row, sized in pixels and therefore the same at every zoom.
TARNIX_EXPORT void 下上点厶画(int* rowCount, TriangleOut* out);
// texts may be NULL, which still fills the labels; with labels NULL no text is written either.
TARNIX_EXPORT void 下上字画(int* count, LabelOut* labels, TextSlot* texts, int already2D);
TARNIX_EXPORT void 下上数画(int* count, LabelOut* labels, int project);
// The labels are always projected, so a count of -1 means there was no view to project into.
TARNIX_EXPORT void 下上丅画db(int* count, LabelOut* labels);
TARNIX_EXPORT void 下上一一画db(int* count, RegionSlot4 (*entries)[3]);
TARNIX_EXPORT void 下上乛画db(int* count, RegionSlot4 (*entries)[5]);
// No count is returned. A NULL out, or a context region that is not in node_editor_map, writes
// nothing. A tick runs 40 pixels up from its point, so y 100 ends at 140; out must hold
// overlay_2d_capacity entries.
TARNIX_EXPORT void 下上一一画2d(bContext* C, void* unused, TickOut* out);
