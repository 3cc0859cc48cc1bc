// Origin to selection: an object's origin (its world matrix Object.obmat
// with the loc, size and rot taken from it) moved onto its selection, every
// position rewritten so that the geometry keeps its place in the world.
//
// The new origin of a mesh is the mean of its selected vertices or, on
// request, a frame on two selected edges, one selected face or two selected
// faces; of a curve the mean of the selected points of its non-Bezier
// splines; any other object gets the identity. A mesh can first have its
// world matrix baked into its positions. The new world matrix is always a
// rotation with unit axes (the frame's Z the selection's normal, X made
// perpendicular to it) and a translation, so the host rebuilds the same
// matrix from loc, rot and size.
//
// Positions: a mesh's by the position rule of mesh_positions.h, a curve's
// by that of curve_positions.h (the active key block only when it fits the
// curve). When a position cannot be rewritten (a shape key shorter than the
// mesh, no vertex array, a curve key of another layout) or no frame can be
// built (parallel edges, a degenerate face, a face of fewer than four
// corners), nothing is changed, after a console line.
//
// Reads Object.type, .data, .shapenr, .obmat, Mesh.key, .mvert, .medge,
// .mpoly, .mloop, .totvert, .totedge, .totpoly, .totloop, MVert.co, .flag,
// MEdge.v1, .v2, .flag, MPoly.loopstart, .totloop, .flag, MLoop.v,
// Curve.nurb, .key, Nurb.next, .type, .pntsu, .pntsv, .bp, BPoint.vec, .f1,
// Key.elemsize, .block, KeyBlock.next, .totelem, .data. Writes Object.obmat,
// .loc, .size, .rot and x, y, z of every position (the active
// KeyBlock.data, else MVert.co or BPoint.vec); nothing else (not
// Object.quat or .imat, not the other key blocks, not a key element's
// tilt, radius or pad, not a BPoint's weight).
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Inputs:
//   ob                  the object (NULL: nothing); an OB_MESH or OB_CURVE
//                       object without data is left as it is
//   align_to_selection  mesh only: take the axes from exactly two selected
//                       edges, else exactly one selected face, else exactly
//                       two selected faces (else the identity frame)
//   apply_first         mesh only: the world matrix goes into the positions
//                       before the frame is built
void object_origin_to_selection(Object* ob, bool align_to_selection, bool apply_first);
