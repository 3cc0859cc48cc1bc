// The object exports: the Base map, selected objects, objects and images by
// name, the plausibility test, and the hierarchy cache. Declared for the
// tests and for callers inside the module. ctx is the host's bContext;
// bools are ints of which only the low byte counts; bool results are 0/1.
#pragma once

#include <cstdint>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/object/object_list.h"
#include "BlenderLib/object/object_lookup.h"
#include "platform/plat_export.h"

TARNIX_EXPORT ObjectList selected_objects(bContext* ctx);
TARNIX_EXPORT void 充Base(bContext* ctx, int clearFirst);
TARNIX_EXPORT void Δ检查重填Mo物baceG(bContext* ctx, Object* ob);
TARNIX_EXPORT int 卩o(Object* ob);
TARNIX_EXPORT Object* o巜c(const char* name, bContext* ctx, int contextSceneOnly);
TARNIX_EXPORT Image* ima巜s(const char* name, bContext* ctx);
TARNIX_EXPORT void LinkO(bContext* ctx, Object* ob, std::int64_t skipCache);

TARNIX_EXPORT int 充子(bContext* ctx);
TARNIX_EXPORT int 重充子(bContext* ctx);
TARNIX_EXPORT void 十oSelf(bContext* ctx, Object* ob);
TARNIX_EXPORT void 链1子(bContext* ctx, Scene* scene, Object* ob);
TARNIX_EXPORT void 一1子(Scene* scene, Object* ob);
TARNIX_EXPORT int i填空子(bContext* ctx, Object* ob);
TARNIX_EXPORT int iΔ有无效物pare(Object* ob);
TARNIX_EXPORT ObjectList VoPushChild(Object* ob, int recursive);
TARNIX_EXPORT void 显子(bContext* ctx, Object** ob, int recursive, int counts[2], int showParent);
TARNIX_EXPORT void ΔΔ灬父子层级SLIB();
TARNIX_EXPORT void* Mo父VpareG巜();
TARNIX_EXPORT void PTMoVpareBaseG凸(void* handle);

// Standalone operations on objects: origin to selection, subtree selection,
// the world matrix and merged counts.
TARNIX_EXPORT void Δ轴到所选(Object* ob, float* centre, int alignToSelection, int applyFirst);
TARNIX_EXPORT void Θ(bContext* C, Object* ob, int subtree, int selfAndChildren, int unhide, int unhideRenderHidden,
                     int tagRedraw);
TARNIX_EXPORT void outline_delete_hierarchy(void* passedOn, Scene* scene, Base* base);
TARNIX_EXPORT void Δ逆矩阵(Object* ob);
TARNIX_EXPORT void PT物f44(Object* ob);
TARNIX_EXPORT void Δ合并物体增加点数(Object* ob, int n, int* verts, int* edges, int* loops, int* polys);
