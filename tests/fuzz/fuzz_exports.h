// The exports the fuzz harness calls, declared as the add-on's script side
// declares them: C functions taking plain addresses of host records, ints
// for bools, and the caller's own arrays. Nothing of the module's headers:
// the records are laid out by the test host (tests/host) alone, and the
// caller formats are those of demo/caller_formats.h.
#pragma once

#include <cstdint>

#include "demo/caller_formats.h"

namespace fuzz {

using demo::LabelOut;
using demo::RegionPoint2;
using demo::RegionSlot4;
using demo::TextSlot;
using demo::TriangleOut;

// Three addresses {first, last, end of storage}: the lists the copy-out
// exports and the object-list exports hand back.
struct ListTriple {
  // The triple describes storage through bare pointers and has no destructor, so letting one go
  // out of scope releases nothing.
  void* first;
  void* last;
  void* end_of_storage;
};
// Three 8-byte pointers. A 32-bit build would give 12 bytes and stop here instead of reading the
// lists wrongly.
static_assert(sizeof(ListTriple) == 24);

// The raw copies of the draw sets (136, 104 and 40 bytes), as opaque bytes
// whose lists the module owns.
struct PointSetCopy {
  // The alignment lets pointers be stored in the bytes directly. 136 is 17 times 8, so the struct
  // gets no padding and is exactly as large as its array. Copying the struct copies the addresses
  // inside it, not the lists behind them.
  alignas(8) unsigned char bytes[136];
};
struct LineSetCopy {
  alignas(8) unsigned char bytes[104];
};
struct ShapeSetCopy {
  alignas(8) unsigned char bytes[40];
};

// The node editor's tick marks: twelve int32 per entry.
struct TickOut {
  // The entries lie 48 bytes apart in a caller's array, so the count of int32 here fixes the step
  // from one entry to the next.
  std::int32_t v[12];
};
static_assert(sizeof(TickOut) == 48);

}  // namespace fuzz

extern "C" {
using fuzz::LabelOut;
using fuzz::ListTriple;
using fuzz::RegionPoint2;
using fuzz::RegionSlot4;
using fuzz::TextSlot;
using fuzz::TickOut;
using fuzz::TriangleOut;

// ---- Core library ----------------------------------------------------------------
int ΔΔ反转f44一为f44二(const float in[4][4], float out[4][4]);
void 卩泄漏();
float 工_q(float q[4]);
float f33_axis丶roll(const float m[3][3], float axis[3], float* roll);

// ---- Context ------------------------------------------------------------------------
void SetMain(void* ctx);
int iDiffMain(void* ctx);
int iDiffScene(void* ctx);
int b凷rv3d(void* ctx, int refreshWindow);
void UnlinkO(void* ctx);

// ---- Mesh ----------------------------------------------------------------------------
int iVertNum凸(void* ob);
int iPolyNum凸(void* ob);
int i三角面数(void* ob);
int o_f16(void* ob, float out[16]);
// No capacity is passed, so the export cannot check the size of out; the caller must provide
// enough room beforehand. The same holds for the other mesh arrays passed without a length.
void mv_Lf3(void* ob, int world, float* out);
void Lf3_oCo(const float* co, void* ob);
int Lf3_oCoSafe(const float* co, int n, void* ob);
// Rows of three floats lie in memory like a flat float array, with row k at float 3 * k. The next
// export takes a float** instead, for which such an array cannot stand in.
void mp_Lf3(void* ob, float (*out)[3], int world, int triangles);
void mp_Ψ2f(void* ob, int triangles, float** out);
void ΔΔΔ收集面丅丄(void* ob, int triangles, int world, int unused, float (*centres)[3], float (*normals)[3]);
// This takes me where most of the neighbours take ob. Both are void*, so the compiler does not
// notice one passed for the other.
int GetUV(void* me, int triangles);
void SetUV(void* me, void* lists);
int VM_oDg(void* ob);
void 重属性网(void* me, int edges, int uvs, int materials, int smoothAll);

// ---- ID properties --------------------------------------------------------------------
int 卩属性(const char* name, void** group);
// The result is 64 bits wide; storing it in an int would lose the upper half.
std::int64_t oΔΔ返回记录另1物体指针(void* id);
void DeleteAttri(void* unused, void* id, const char* name);
void DeleteDict(void* id, const char* name);

// ---- Objects and the hierarchy ---------------------------------------------------------
ListTriple selected_objects(void* ctx);
void 充Base(void* ctx, int clearFirst);
void Δ检查重填Mo物baceG(void* ctx, void* ob);
int 卩o(void* ob);
void* o巜c(const char* name, void* ctx, int contextSceneOnly);
void* ima巜s(const char* name, void* ctx);
// skipCache is a 64-bit integer, unlike the int flags of the neighbouring exports.
void LinkO(void* ctx, void* ob, std::int64_t skipCache);
int 充子(void* ctx);
int 重充子(void* ctx);
void 十oSelf(void* ctx, void* ob);
void 链1子(void* ctx, void* scene, void* ob);
void 一1子(void* scene, void* ob);
int i填空子(void* ctx, void* ob);
int iΔ有无效物pare(void* ob);
ListTriple VoPushChild(void* ob, int recursive);
void 显子(void* ctx, void** ob, int recursive, int counts[2], int showParent);
void ΔΔ灬父子层级SLIB();
void* Mo父VpareG巜();
void PTMoVpareBaseG凸(void* handle);

// ---- View projection ------------------------------------------------------------------
int location_3d_to_region_2d凸(void* region, void* rv3d, const float co[3], float out[2]);
void region_2d_to_vector_3d(void* C, float out[3]);
void region_2d_to_location_3d(void* C, const float depth[3], float loc[3], float up[3], int mouse[2]);
// clamp is a float passed by value and travels in a floating-point register on 64-bit platforms,
// so it must not be declared as an integer.
void Δ鼠镜位(void* C, const int mouse[2], float out[3], float viewInv[16], float clamp);
void Δ载入v2dLIB(void* C, int force);

// ---- Overlay sizing, copy-out and clearing ---------------------------------------------
void Δ定义画数(int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* a7);
void Δ定义画数2d(int* n);
void Δ定义画数db(int* a, int* b, int* c);
void 定义曲线画数(int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* a7);
int iΔ打印次数();
// out is untyped: the compiler cannot tell whether the buffer handed over is the set copy of the
// right size.
void 二画点G(void* out);
void 二画线G(void* out);
void 二画厶G(void* out);
void 二画囗G(void* out);
void 二VV丅画G(int* count, ListTriple* out);
void 二V段序V2一一卅彡画G(int* count, ListTriple* out);
void 〇画(int from);
void 〇画dr(int from);
void 〇画艹dr();

// ---- Overlay hand-over -------------------------------------------------------------------
void 下上画bl(int* pointCount, RegionPoint2* points, float pointColour[4], int* segmentCount,
            RegionPoint2 (*segments)[2], float segmentColour[4], int* polylineCount, RegionPoint2 (*polylines)[4],
            float polylineColour[4], int* triCount, RegionSlot4 (*tris)[4], int* quadCount,
            RegionSlot4 (*quads)[5], int* faceCount, RegionSlot4 (*faces)[5]);
void 下上曲线画(int* handleCount0, RegionPoint2* handles0, float handleColour0[4], int* handleCount1,
             RegionPoint2* handles1, float handleColour1[4], int* handleCount2, RegionPoint2* handles2,
             float handleColour2[4], int* handleCount3, RegionPoint2* handles3, float handleColour3[4],
             int* segmentCount, RegionPoint2 (*segments)[2], float segmentColour[4], int* polylineCount0,
             RegionPoint2 (*polylines0)[4], float polylineColour0[4], int* polylineCount1,
             RegionPoint2 (*polylines1)[4], float polylineColour1[4], int* polylineCount2,
             RegionPoint2 (*polylines2)[4], float polylineColour2[4], int* polylineCount3,
             RegionPoint2 (*polylines3)[4], float polylineColour3[4], int* faceCount, RegionSlot4 (*faces)[5]);
// Handle and segment groups alternate here, four times over, while 下上曲线画 takes its four handle
// groups first. The two orders must not be mixed up.
void 下上圆画(int* handleCount0, RegionPoint2* handles0, float handleColour0[4], int* segmentCount0,
            RegionPoint2 (*segments0)[2], float segmentColour0[4], int* handleCount1, RegionPoint2* handles1,
            float handleColour1[4], int* segmentCount1, RegionPoint2 (*segments1)[2], float segmentColour1[4],
            int* handleCount2, RegionPoint2* handles2, float handleColour2[4], int* segmentCount2,
            RegionPoint2 (*segments2)[2], float segmentColour2[4], int* handleCount3, RegionPoint2* handles3,
            float handleColour3[4], int* segmentCount3, RegionPoint2 (*segments3)[2], float segmentColour3[4]);
void 下上点厶画(int* rowCount, TriangleOut* out);
void 下上字画(int* count, LabelOut* labels, TextSlot* texts, int already2D);
void 下上数画(int* count, LabelOut* labels, int project);
void 下上丅画db(int* count, LabelOut* labels);
// Entries here are rows of 3 slots, in the next export rows of 5, so their buffers are not
// interchangeable.
void 下上一一画db(int* count, RegionSlot4 (*entries)[3]);
void 下上乛画db(int* count, RegionSlot4 (*entries)[5]);
void 下上一一画2d(void* C, void* unused, TickOut* out);

// ---- Path tools ----------------------------------------------------------------------------
int iΔΔ画弧多条(void* C, void* ob, int source, int planeMode, int autoAxis, int chineseHints);
void Δ定义画圆数(int* handle_count, int* segment_count, int* handle_row_count);
void Δ应用圆弧1块(void* unused, void* ob, int flag, int block);
int iΔΔ画曲线多条(void* C, void* ob, int source, int planeMode, int autoAxis, int chineseHints);
void Δ应用曲线1块(void* unused, void* ob, int flag, int block);
void Δ桥焊接(void* ob, int byOrder, int reverseBoth, int reverseSecond, int mode);

// ---- Handle tool ---------------------------------------------------------------------------
void ΔΔ拖乚(void* C, int ignored, int autoAxis, int planeMode, int* dragging, int* tangentMode, int* passThrough,
          int* stepDone, int* finished);
// ---- Node-tree hooks and dumps ------------------------------------------------------------
void Δ十十一一node(void* C, void* node, bool added);
void Δ十十一一link(void* C, void* link, bool added);
void PTSKco(void* ob, int keyIndex);
void PT多边形(void* ob);
void PT数组属性记录(void* id);
void ΔPT物体(void* ob);
void ΔΔ物体二值(void* unused, std::uint64_t bits);
void REPORT(const char* text, bool show);
// ---- Standalone operations: origin, respacing, rectangle, subtrees, matrices -------------------
void Δ轴到所选(void* ob, float* centre, int alignToSelection, int applyFirst);
void Δ平均化贝兹重定位(void* unused, void* ob);
void Δ矩形(void* unused, void* ob);
// Five int flags follow each other, so a swapped pair compiles silently; the order must be kept
// exactly.
void Θ(void* C, void* ob, int subtree, int selfAndChildren, int unhide, int unhideRenderHidden, int tagRedraw);
void outline_delete_hierarchy(void* passedOn, void* scene, void* base);
void Δ逆矩阵(void* ob);
void PT物f44(void* ob);
void Δ合并物体增加点数(void* ob, int n, int* verts, int* edges, int* loops, int* polys);
}
