// The mesh exports, declared for the tests and for callers inside the
// module. Objects are mesh objects; bools are ints of which only the low
// byte counts; out arrays are the caller's, sized from the counts it asked
// for first (iVertNum凸, iPolyNum凸, i三角面数).
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/mesh_uv.h"
#include "platform/plat_export.h"

TARNIX_EXPORT int iVertNum凸(Object* ob);
TARNIX_EXPORT int iPolyNum凸(Object* ob);
TARNIX_EXPORT int i三角面数(Object* ob);
TARNIX_EXPORT int o_f16(Object* ob, float out[16]);
TARNIX_EXPORT void mv_Lf3(Object* ob, int world, float* out);
TARNIX_EXPORT void Lf3_oCo(const float* co, Object* ob);
TARNIX_EXPORT int Lf3_oCoSafe(const float* co, int n, Object* ob);
TARNIX_EXPORT void mp_Lf3(Object* ob, float (*out)[3], int world, int triangles);
TARNIX_EXPORT void mp_Ψ2f(Object* ob, int triangles, float** out);
TARNIX_EXPORT void ΔΔΔ收集面丅丄(Object* ob, int triangles, int world, int unused, float (*centres)[3],
                                 float (*normals)[3]);
TARNIX_EXPORT int GetUV(Mesh* me, int triangles);
TARNIX_EXPORT void SetUV(Mesh* me, UVLists* lists);
TARNIX_EXPORT int VM_oDg(Object* ob);
TARNIX_EXPORT void 重属性网(Mesh* me, int edges, int uvs, int materials, int smoothAll);
