#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz harness into tests/fuzz/corpus/.

Each seed is one scenario the script side plays: a file (mesh, selection,
keys, matrix, settings, views) and a sequence of calls. The harness reads its
input with libFuzzer's FuzzedDataProvider, which takes every integer from the
end of the data: the first value read is in the last bytes. Seed records the
values in the order the harness reads them (fuzz_file.cpp, fuzz_session.cpp
and fuzz_session_host.cpp) and writes them reversed.

The seeds only give the fuzzer good starting points: should the harness read
its input differently, they still run (as other inputs) until regenerated
with

    python3 tests/fuzz/make_seeds.py
"""

import os
import struct
import sys

INT_MIN, INT_MAX = -(2 ** 31), 2 ** 31 - 1

# Ops of Session::call.
ARC_START, ARC_APPLY, CURVE_START, CURVE_APPLY = 0, 1, 2, 3
SIZE_SHARED, SIZE_CURVES, SIZE_ARCS, SIZE_DEBUG, SIZE_2D, PRINT_COUNT = 4, 5, 6, 7, 8, 9
HAND_SHARED, HAND_CURVES, HAND_ARCS, HAND_ROWS, HAND_TEXTS = 10, 11, 12, 13, 14
HAND_NUMBERS, HAND_MARKERS, HAND_DB_SEGMENTS, HAND_DB_POLYLINES, HAND_TICKS = 15, 16, 17, 18, 19
CLEAR, CLEAR_CURVES, DISABLE_CURVES, COPY_OUT, WELD, MESH_COUNTS = 20, 21, 22, 23, 24, 25
MESH_READ, MESH_WRITE, MESH_CENTRES, MESH_PTR_CENTRES, MESH_NORMALS = 26, 28, 29, 30, 31
GET_UV, SET_UV, WEIGHTS, REBUILD, CONTEXT, VIEW, CORE, PROPS, OBJECTS = 32, 33, 34, 35, 36, 37, 39, 40, 42
EVENTS = 45
NODES = 48  # a run of node-tree hook calls and dumps (fuzz_nodes.cpp)
STANDALONE_MESH, STANDALONE_CURVE, STANDALONE_OBJECT = 49, 50, 51

SOURCES = [0, 1, 0, 1, 2, -1, 256, INT_MIN, 7]
PLANES = [0, -1, 1, 2, -2, 255, INT_MIN]
BLOCKS = [-1, 0, 1, 2, 3, 4, -2, 5, 255, 256, INT_MIN, INT_MAX]
FLAGS = [0, 1, 256, 257, -1]


class Seed:
    def __init__(self):
        self.values = bytearray()  # in the order the harness reads them
        self.objects = 1

    def ob(self, v=0):
        """The object argument: read only when the file has two objects."""
        if self.objects == 2:
            self.int_in(0, 1, v)

    def int_in(self, lo, hi, v, bits=32):
        assert lo <= v <= hi, (lo, v, hi)
        span, r, count = hi - lo, v - lo, 0
        while count * 8 < bits and (span >> (count * 8)) > 0:
            count += 1
        for k in reversed(range(count)):  # the first byte read is the most significant
            self.values.append((r >> (8 * k)) & 0xFF)

    def u8(self, v):
        self.int_in(0, 255, v, 8)

    def u32(self, v):
        self.int_in(0, 2 ** 32 - 1, v)

    def any_int(self, v):
        self.int_in(INT_MIN, INT_MAX, v)

    def flag(self, v):
        self.u8(1 if v else 0)

    def pick(self, table, v):
        if v in table:
            self.int_in(0, len(table), table.index(v), 32)
        else:
            self.int_in(0, len(table), len(table), 32)
            self.any_int(v)

    def data(self):
        return bytes(reversed(self.values))


# ---- The file ----------------------------------------------------------------------------


def file_(s, shape, mods=0, mod_args=(), duplicates=0, has_data=True, select=(0,), other_bits=False,
          edge_mode=0, keys=(), shapenr=0, uv=False, weights=False, objects=((0,), ), base_selected=True,
          settings=(4, False, (5, 5), (4, 3)), view=(2, 2, 0, 0, 100, 50), known_layer=True, node=None,
          bare_area=False, curve=0, seed=12345):
    """shape: (kind, args...); select: (mode, args...); keys: kinds of blocks;
    objects: one matrix description per object; settings: (kind, other,
    segments, spacing) with each setting (kind, value)."""
    s.u32(seed)
    kind = shape[0]
    s.int_in(0, 8, kind)
    args = list(shape[1:])
    if kind == 0:
        s.int_in(1, 10, args[0]); s.int_in(1, 10, args[1])
        nx, ny = args[0], args[1]
    elif kind == 1:
        s.int_in(1, 16, args[0]); nx, ny = args[0], 1
    elif kind == 2:
        s.int_in(3, 16, args[0]); s.flag(args[1]); nx = ny = -1
    elif kind == 3:
        s.int_in(2, 10, args[0]); s.int_in(2, 10, args[1]); s.int_in(1, 40, args[2])
        nx, ny = args[0], args[1]
    elif kind == 4:
        s.int_in(3, 12, args[0]); nx = ny = -1
    elif kind == 5:
        s.int_in(2, 16, args[0]); s.flag(args[1]); nx = ny = -1
    elif kind == 6:
        s.int_in(1, 8, args[0]); s.int_in(1, 8, args[1]); s.flag(args[2]); s.int_in(0, 2, args[3])
        if args[3] < 2:
            s.int_in(3, 9, args[4])
        else:
            s.int_in(1, 5, args[4]); s.int_in(1, 5, args[5])
        nx, ny = args[0], args[1]
    elif kind == 7:
        s.int_in(1, 8, args[0]); s.int_in(1, 8, args[1]); nx, ny = args[0], args[1]
    else:
        nx = ny = -1
    s.u8(mods)
    for a in mod_args:  # the counts and amplitudes of the modifiers set in mods, in bit order
        s.int_in(*a)
    s.flag(duplicates > 0)
    if duplicates > 0:
        s.int_in(1, 4, duplicates)
    s.int_in(0, 31, 5 if has_data else 0)
    mode = select[0]
    s.int_in(0, 5, mode)
    if mode == 1:
        s.int_in(1, 100, select[1])
    elif mode == 2:
        s.int_in(1, 5, len(select[1]))
        for length in select[1]:
            s.int_in(1, 24, length)
    elif mode == 3 and nx > 0:
        sub = select[1]
        s.int_in(0, 3, sub)
        if sub == 0:
            j, i0, i1 = select[2]
            s.int_in(0, ny, j); s.int_in(0, nx, i0); s.int_in(0, nx, i1)
        elif sub == 1:
            i, j0, j1 = select[2]
            s.int_in(0, nx, i); s.int_in(0, ny, j0); s.int_in(0, ny, j1)
        elif sub == 2:
            ci, cj, ax, ay = select[2]
            s.int_in(0, nx - 1, ci); s.int_in(0, ny - 1, cj)
            s.int_in(1, nx - ci, ax); s.int_in(1, ny - cj, ay)
        else:
            k, i0, j0 = select[2]
            s.int_in(1, max(1, min(nx, ny)), k); s.int_in(0, nx - k, i0); s.int_in(0, ny - k, j0)
        walk = select[3] if len(select) > 3 else 0
        s.flag(walk > 0)
        if walk > 0:
            s.int_in(1, 8, walk)
    elif mode == 5:
        s.int_in(2, 40, select[1])
    s.flag(other_bits)
    s.int_in(0, 2, edge_mode)
    s.int_in(0, 3, len(keys))
    if keys and has_data:
        for k in keys:
            s.int_in(0, 3, k)
        s.int_in(0, len(keys) + 1, shapenr)
    if has_data:
        s.flag(uv)
        s.flag(weights)
    s.flag(len(objects) == 2)
    s.objects = len(objects)
    for m in objects:
        s.int_in(0, 9, m[0])
        if m[0] == 2:
            s.int_in(1, 64, m[1])
        if m[0] == 6:
            s.int_in(0, 4, m[1])
        s.flag(len(m) > 2 and m[2])  # with a translation
        s.flag(base_selected)
    kind, other, segments, spacing = settings
    s.int_in(0, 5, kind)
    if kind != 0:
        s.flag(other)
        if kind >= 4:
            for st in (segments, spacing):
                s.int_in(0, 5, st[0])
                if st[0] >= 4:
                    setting_value(s, st[1])
    sizex, sizey, persmat, is_persp, ex, ey = view
    s.int_in(0, 3, sizex); s.int_in(0, 3, sizey); s.int_in(0, 3, persmat); s.int_in(0, 1, is_persp)
    s.int_in(-50, 600, ex); s.int_in(-50, 600, ey)
    s.int_in(0, 7, 3 if known_layer else 0)
    s.flag(node is not None)
    if node is not None:
        s.flag(node[0]); s.flag(node[1])  # kesto tree, with a window region
    s.flag(bare_area)
    # The curve object (fuzz_curve.cpp): 0 none, 1 no key, 2 an active key,
    # 3 a key without the active block, 4 a damaged key, 5 no curve data.
    s.int_in(0, 5, curve)


def setting_value(s, v):
    if v == -1:
        s.int_in(0, 9, 0)
    elif v == 0:
        s.int_in(0, 9, 1)
    elif 401 <= v <= 2000:
        s.int_in(0, 9, 4); s.int_in(401, 2000, v)
    elif v == INT_MIN:
        s.int_in(0, 9, 5)
    elif v < -1:
        s.int_in(0, 9, 2); s.int_in(-100000, -2, v)
    elif 60 <= v <= 400:
        s.int_in(0, 9, 3); s.int_in(60, 400, v)
    else:
        s.int_in(0, 9, 6); s.int_in(1, 24, v)


# ---- Calls --------------------------------------------------------------------------------


def op(s, o):
    s.int_in(0, 63, o)


def start(s, source=0, plane=0, axis=0, hints=0, ctx=0, ob=0, curve=False):
    op(s, CURVE_START if curve else ARC_START)
    s.int_in(0, 2, ctx)
    s.ob(ob)
    s.pick(SOURCES, source); s.pick(PLANES, plane); s.pick(FLAGS, axis); s.pick(FLAGS, hints)


def apply(s, block=-1, flag=0, ob=0, unused_null=True, curve=False):
    op(s, CURVE_APPLY if curve else ARC_APPLY)
    s.ob(ob)
    s.pick(FLAGS, flag); s.pick(BLOCKS, block); s.flag(unused_null)


def hand_over(s, which, nulls=None, extra=()):
    op(s, HAND_SHARED + which)
    if nulls is None:
        s.u8(200)
    else:
        s.u8(0); s.u32(nulls)
    for e in extra:
        e(s)


def redraw(s, curves=False):
    hand_over(s, HAND_CURVES - HAND_SHARED if curves else HAND_ARCS - HAND_SHARED)
    hand_over(s, 0)
    hand_over(s, HAND_ROWS - HAND_SHARED)
    hand_over(s, HAND_TEXTS - HAND_SHARED, extra=[lambda t: t.pick(FLAGS, 0)])


def size_all(s):
    for o in (SIZE_SHARED, SIZE_CURVES, SIZE_ARCS, SIZE_DEBUG, SIZE_2D):
        op(s, o)


def edit(s, source=0, block=-1, plane=0, axis=0, curve=False):
    """The script side's whole edit: sizing, start, a redraw, apply."""
    size_all(s)
    start(s, source, plane, axis, curve=curve)
    redraw(s, curve)
    apply(s, block, curve=curve)


# Event types and values of the handle tool's event streams (their indices).
MOVE, LEFT, MIDDLE, RIGHT, W, ESC = range(6)
NOTHING, PRESS, RELEASE = range(3)


def events(s, ctx, stream, handles=0, rows=0):
    """One event stream of the handle tool: (type, val, where, redraw[,
    plane[, axis]]) per event; where is ("handle", i, dx, dy), ("row", i,
    dx, dy), ("step", dx, dy), ("at", x, y) or None (where the mouse is);
    redraw: None, "arcs", "curves" or "rows"; plane and axis: the step's
    planeMode and autoAxis (by default -1 with a redraw of the curves, else
    0; and 0). handles: how many handles the last redraw drew; rows: how
    many coloured rows (marker, tangent handles) the last redraw of the rows
    drew when a "row" is aimed at."""
    op(s, EVENTS)
    s.int_in(0, 2, ctx)
    s.int_in(1, 16, len(stream))
    for event in stream:
        type_, val, where, redraw_ = event[:4]
        plane = event[4] if len(event) > 4 else (-1 if redraw_ == "curves" else 0)
        axis = event[5] if len(event) > 5 else 0
        s.int_in(0, 6, type_); s.int_in(0, 3, val)
        if where is None:
            s.int_in(0, 4, 3)
        elif where[0] in ("handle", "row"):
            count = handles if where[0] == "handle" else rows
            s.int_in(0, 4, 0 if where[0] == "handle" else 4)
            if count > 0:
                s.int_in(0, count - 1, where[1]); s.int_in(-5, 5, where[2]); s.int_in(-5, 5, where[3])
        elif where[0] == "step":
            s.int_in(0, 4, 1); s.int_in(-12, 12, where[1]); s.int_in(-12, 12, where[2])
        else:
            s.int_in(0, 4, 2); s.int_in(-300, 900, where[1]); s.int_in(-300, 900, where[2])
        s.pick(FLAGS, axis); s.pick(PLANES, plane); s.any_int(0)
        if redraw_ in ("arcs", "curves"):
            s.int_in(0, 3, 0); s.flag(redraw_ == "arcs"); s.u8(200)
        else:
            s.int_in(0, 3, 1)
        if redraw_ == "rows":
            s.int_in(0, 7, 0); s.u8(200)
        else:
            s.int_in(0, 7, 1)


def scenarios():
    """(name, writer) of every seed."""
    out = []

    def add(name, fn):
        out.append((name, fn))

    grid_patch = lambda n, k, i0=0, j0=0, walk=0: dict(shape=(0, n, n), select=(3, 3, (k, i0, j0), walk))
    # Patches of two to four paths on grids, every block of the apply.
    for n, k, block in ((4, 2, -1), (5, 3, 0), (6, 2, 1), (8, 4, 2), (3, 3, 3), (7, 5, -2)):
        add(f"patch_{n}x{n}_k{k}_block{block}", lambda s, n=n, k=k, b=block: (
            file_(s, **grid_patch(n, k, 1 if n > k else 0, 0)), edit(s, 0, b)))
    # A patch under every kind of object matrix.
    for m in ((1,), (2, 20, True), (3,), (4,), (5,), (6, 0), (6, 4), (7,), (8, 0, True)):
        add(f"patch_matrix_{m[0]}_{m[1] if len(m) > 1 else 0}", lambda s, m=m: (
            file_(s, **grid_patch(5, 3), objects=(m,)), edit(s, 0, -1)))
    # Two paths (an L) with the automatic axis and flattening.
    add("l_two_paths_auto_axis", lambda s: (
        file_(s, shape=(0, 6, 6), select=(3, 2, (1, 1, 3, 4))), edit(s, 0, 0, plane=0, axis=1)))
    add("l_two_paths_flatten", lambda s: (
        file_(s, shape=(0, 6, 4), select=(3, 2, (0, 0, 6, 4)), mods=32, mod_args=((1, 16, 8),)),
        edit(s, 0, 1, plane=-1)))
    # One row, separate chains, walks, everything selected.
    add("row_separate_chains", lambda s: (
        file_(s, shape=(0, 8, 3), select=(3, 0, (1, 0, 8))), edit(s, 1, -1)))
    add("walks_on_patch_with_holes", lambda s: (
        file_(s, shape=(3, 7, 7, 20), select=(2, (6, 6, 4))), edit(s, 1, -1), edit(s, 0, 0)))
    add("all_selected_triangles", lambda s: (
        file_(s, shape=(7, 4, 4), select=(4,)), edit(s, 0, -1)))
    add("fan_walk", lambda s: (file_(s, shape=(2, 12, True), select=(5, 9)), edit(s, 0, -1)))
    add("ngon_all", lambda s: (file_(s, shape=(4, 9), select=(4,)), edit(s, 1, -1)))
    add("loose_chain", lambda s: (file_(s, shape=(5, 12, False), select=(4,)), edit(s, 0, -1)))
    add("grid_beside_ngon", lambda s: (
        file_(s, shape=(6, 5, 5, True, 0, 7), select=(3, 3, (3, 1, 1))), edit(s, 0, -1)))
    # Duplicated vertices and edges, zero-area faces, isolated vertices.
    add("seams_and_degenerate_faces", lambda s: (
        file_(s, shape=(0, 6, 6), mods=1 | 4 | 8 | 16, mod_args=((1, 4, 3), (1, 3, 2), (1, 4, 2), (1, 4, 3)),
              duplicates=3, select=(3, 3, (4, 1, 1))), edit(s, 0, -1)))
    # Shape keys: as long as the mesh, shorter, longer; active or not.
    for keys, nr in (((0, 0), 2), ((0, 1), 2), ((0, 2), 2), ((0, 1, 0), 3), ((0,), 0), ((1,), 1)):
        add(f"shape_keys_{''.join(map(str, keys))}_active{nr}", lambda s, keys=keys, nr=nr: (
            file_(s, **grid_patch(6, 3, 1, 1), keys=keys, shapenr=nr), edit(s, 0, -1),
            op(s, MESH_READ), s.flag(False), s.pick(FLAGS, 0),
            op(s, MESH_WRITE), s.int_in(-8, 8, 3), s.int_in(1, 5, 2), s.flag(False), s.pick([0, 1, -1, INT_MIN], 1),
            s.int_in(0, 49, 30)))
    # Settings: missing, of another type, huge.
    for name, st in (("none", (0, False, None, None)), ("not_a_group", (2, True, None, None)),
                     ("string", (3, False, None, None)), ("missing_keys", (4, False, (0, 0), (0, 0))),
                     ("float_key", (4, False, (2, 0), (1, 0))), ("zero", (4, False, (4, 0), (4, 0))),
                     ("negative", (4, False, (4, -5), (4, -1))), ("huge", (4, False, (4, 1500), (4, 1500))),
                     ("large", (4, False, (4, 300), (4, 2)))):
        add(f"settings_{name}", lambda s, st=st: (file_(s, **grid_patch(4, 2), settings=st), edit(s, 0, -1)))
    # Views: none cached, perspective, degenerate, zero-sized, node editor.
    add("views_perspective_node_editor", lambda s: (
        file_(s, **grid_patch(5, 2), view=(2, 3, 1, 1, 30, 400), node=(True, True)),
        edit(s, 0, -1), hand_over(s, HAND_TICKS - HAND_SHARED, extra=[lambda t: t.int_in(0, 2, 0)]),
        op(s, VIEW), s.int_in(0, 4, 4), [s.int_in(-64, 64, 0) for _ in range(3)], s.int_in(0, 2, 0),
        s.pick(FLAGS, 1)))
    add("views_zero_region_no_window", lambda s: (
        file_(s, **grid_patch(5, 2), view=(0, 0, 2, 0, 0, 0), known_layer=False),
        size_all(s), start(s, 0, ctx=2), redraw(s), apply(s, -1)))
    add("redraw_before_any_start", lambda s: (
        file_(s, **grid_patch(4, 2)), redraw(s), hand_over(s, 0, nulls=0x15), apply(s, -1),
        start(s, 2), apply(s, 0)))
    # Clearing between the start and the apply, twice started.
    add("clear_between", lambda s: (
        file_(s, **grid_patch(6, 4)), size_all(s), start(s, 0),
        op(s, CLEAR), s.pick([0, 1, 3, 5, 9, 299, 300, 1000, -1, INT_MIN, INT_MAX], 3),
        op(s, CLEAR_CURVES), s.pick([0, 1, 3, 5, 9, 299, 300, 1000, -1, INT_MIN, INT_MAX], 0),
        op(s, DISABLE_CURVES), redraw(s), start(s, 1), apply(s, -1), apply(s, 1)))
    # The bridge weld on two rows.
    add("weld_two_rows", lambda s: (
        file_(s, shape=(0, 6, 3), select=(3, 0, (0, 0, 6), 0)), op(s, WELD), s.pick(FLAGS, 0), s.pick(FLAGS, 0),
        s.pick(FLAGS, 1), s.pick([0, 1, 2, 3, -1], 1)))
    # The mesh exports one after the other.
    add("mesh_exports", lambda s: (
        file_(s, shape=(3, 5, 4, 25), select=(1, 30), uv=True, weights=True, keys=(0, 1), shapenr=2),
        op(s, MESH_COUNTS), op(s, MESH_READ), s.flag(True),
        op(s, MESH_CENTRES), s.pick(FLAGS, 0), s.pick(FLAGS, 1),
        op(s, MESH_PTR_CENTRES), s.pick(FLAGS, 1), s.pick(FLAGS, 0),
        op(s, MESH_NORMALS), s.pick(FLAGS, 1), s.pick(FLAGS, 1), s.any_int(7),
        op(s, GET_UV), s.pick(FLAGS, 0), op(s, SET_UV), op(s, WEIGHTS), op(s, REBUILD),
        s.pick(FLAGS, 1), s.pick(FLAGS, 1), s.pick(FLAGS, 1), s.pick(FLAGS, 1)))
    # Objects and the hierarchy with a child object on the same mesh.
    # The object calls' own arguments after the context and the object.
    object_args = {1: [lambda t: t.pick(FLAGS, 1)], 4: [lambda t: t.flag(True), lambda t: t.pick(FLAGS, 0)],
                   6: [lambda t: t.flag(False)], 14: [lambda t: t.pick(FLAGS, 1)],
                   15: [lambda t: t.pick(FLAGS, 1), lambda t: t.pick(FLAGS, 1)]}

    def objects_seed(s):
        file_(s, **grid_patch(4, 2), objects=((1,), (2, 16, True)))
        for w in range(19):
            op(s, OBJECTS); s.int_in(0, 18, w); s.int_in(0, 2, w % 3); s.ob(w % 2)
            for a in object_args.get(w, []):
                a(s)
        edit(s, 0, -1)
        start(s, 0, ob=1)
        apply(s, -1, ob=0)
    add("objects_and_hierarchy", objects_seed)
    add("no_mesh_data", lambda s: (file_(s, shape=(0, 3, 3), has_data=False, select=(4,)), edit(s, 0, -1),
                                   op(s, MESH_COUNTS), op(s, MESH_WRITE), s.int_in(-8, 8, 1), s.int_in(1, 5, 1),
                                   s.flag(True)))
    add("empty_mesh", lambda s: (file_(s, shape=(8,), select=(4,)), edit(s, 0, -1), edit(s, 1, 0)))
    # The node-tree hooks: the tree and the calls are read from bytes of a
    # fixed pseudo-random stream, so only the first node call is placed.
    def node_seed(s, seed):
        file_(s, **grid_patch(4, 2), objects=((1,), (2, 16, True)))
        op(s, NODES)
        x = seed
        for _ in range(900):
            x = (x * 1103515245 + 12345) % 2 ** 31
            s.u8(x >> 16 & 0xFF)
    for seed in (1, 2, 3):
        add(f"node_tree_calls_{seed}", lambda s, seed=seed: node_seed(s, seed))
    # The curve tool: patches, two paths, one row, settings, shape keys.
    for n, k, block in ((4, 2, -1), (6, 3, 0), (8, 4, 1), (5, 5, 2)):
        add(f"curve_patch_{n}x{n}_k{k}_block{block}", lambda s, n=n, k=k, b=block: (
            file_(s, **grid_patch(n, k, 1 if n > k else 0, 0)), edit(s, 0, b, curve=True)))
    add("curve_l_two_paths_auto_axis", lambda s: (
        file_(s, shape=(0, 6, 6), select=(3, 2, (1, 1, 3, 4))), edit(s, 0, 0, axis=1, curve=True)))
    add("curve_row_separate_chains", lambda s: (
        file_(s, shape=(0, 9, 2), select=(3, 0, (1, 0, 9)), settings=(4, False, (4, 4), (4, 3))),
        edit(s, 1, -1, curve=True)))
    for name, st in (("spacing_missing", (4, False, (4, 5), (0, 0))), ("spacing_huge", (4, False, (4, 3), (4, 1500))),
                     ("segments_zero", (4, False, (4, 0), (4, 2))), ("no_group", (1, False, None, None))):
        add(f"curve_settings_{name}", lambda s, st=st: (
            file_(s, **grid_patch(5, 3), settings=st), edit(s, 0, -1, curve=True)))
    add("curve_shape_key_short", lambda s: (
        file_(s, **grid_patch(6, 3, 1, 1), keys=(0, 1), shapenr=2), edit(s, 0, -1, curve=True)))
    add("curve_matrix_flat", lambda s: (
        file_(s, **grid_patch(5, 3), objects=((6, 0),)), edit(s, 0, -1, curve=True)))
    # One tool's records applied by the other, and both after each other.
    add("arc_start_curve_apply", lambda s: (
        file_(s, **grid_patch(5, 3)), size_all(s), start(s, 0), apply(s, -1, curve=True), apply(s, 0)))
    add("curve_start_arc_apply", lambda s: (
        file_(s, **grid_patch(5, 3)), size_all(s), start(s, 0, curve=True), redraw(s, True), apply(s, -1),
        apply(s, 1, curve=True)))
    add("arc_then_curve", lambda s: (
        file_(s, **grid_patch(6, 4)), edit(s, 0, -1), edit(s, 0, -1, curve=True), edit(s, 1, 0)))
    # The handle tool: a drag of an arc's middle handle, then the apply; the
    # curve tool with W, a grab and the middle button; events without a 3D
    # view.
    drag = [(MOVE, NOTHING, ("handle", 2, 0, 0), "rows"), (LEFT, PRESS, None, None),
            (MOVE, NOTHING, ("step", 3, 4), "arcs"), (MOVE, NOTHING, ("step", 2, 6), "arcs"),
            (MOVE, NOTHING, ("step", -4, 1), None), (LEFT, RELEASE, None, "arcs"),
            (MOVE, NOTHING, ("handle", 1, 1, -1), None), (RIGHT, PRESS, None, None)]
    add("handle_arc_drag", lambda s: (
        file_(s, **grid_patch(5, 3)), size_all(s), start(s, 0), redraw(s), events(s, 0, drag, 4), apply(s, -1)))
    curve = [(MOVE, NOTHING, ("handle", 3, 0, 0), None), (MOVE, NOTHING, ("handle", 3, 1, 0), "rows"),
             (W, PRESS, None, None), (W, RELEASE, None, "rows"), (LEFT, PRESS, ("handle", 4, 0, 0), None),
             (MOVE, NOTHING, ("step", 5, -3), "curves"), (MIDDLE, PRESS, None, None), (LEFT, RELEASE, None, None),
             (W, PRESS, ("at", 5, 5), None), (W, RELEASE, None, None), (ESC, PRESS, None, None)]
    add("handle_curve_tangent_mode", lambda s: (
        file_(s, **grid_patch(6, 3)), size_all(s), start(s, 0, curve=True), redraw(s, True),
        events(s, 0, curve, 4 * 4), apply(s, -1, curve=True)))
    # The curve drags: the corner two paths share in plane mode -1 (the
    # neighbour's curve and vertices follow), under a flat object matrix
    # too; an inner node; the end node of two paths with the automatic axis.
    def node_drag(node, plane, axis=0):
        return [(MOVE, NOTHING, ("handle", node, 0, 0), "curves", plane, axis),
                (LEFT, PRESS, None, None, plane, axis), (MOVE, NOTHING, ("step", 4, 3), "curves", plane, axis),
                (MOVE, NOTHING, ("step", -2, 5), None, plane, axis), (MOVE, NOTHING, None, "curves", plane, axis),
                (LEFT, RELEASE, None, "curves", plane, axis)]
    add("handle_curve_corner_plane_minus1", lambda s: (
        file_(s, **grid_patch(6, 3)), size_all(s), start(s, 0, plane=-1, curve=True), redraw(s, True),
        events(s, 0, node_drag(3, -1), 4 * 4), apply(s, -1, curve=True)))
    add("handle_curve_corner_flat_matrix", lambda s: (
        file_(s, **grid_patch(5, 3), objects=((6, 0),)), size_all(s), start(s, 0, plane=-1, curve=True),
        redraw(s, True), events(s, 0, node_drag(3, -1), 4 * 4), apply(s, -1, curve=True)))
    add("handle_curve_inner_node", lambda s: (
        file_(s, **grid_patch(6, 3), mods=64, mod_args=((1, 16, 8),)), size_all(s), start(s, 0, curve=True),
        redraw(s, True),
        events(s, 0, node_drag(5, 0), 4 * 4), apply(s, -1, curve=True)))
    add("handle_curve_end_node_auto_axis", lambda s: (
        file_(s, shape=(0, 6, 6), select=(3, 2, (1, 1, 3, 4))), size_all(s), start(s, 0, axis=1, curve=True),
        redraw(s, True), events(s, 0, node_drag(8, 0, 1), 4 + 5), apply(s, -1, curve=True)))
    # The tangent handles: W pressed and released over a curve point, the
    # rows redrawn, a handle grabbed and slid out, back past its fixed point
    # and out again, then the other one; the middle button hides them. An
    # inner node (both handles) and a first node (its out handle).
    def tangent_drag(node, first, second):
        return [(MOVE, NOTHING, ("handle", node, 0, 0), None), (MOVE, NOTHING, ("handle", node, 0, 0), "rows"),
                (W, PRESS, None, None), (W, RELEASE, None, "rows"),
                (MOVE, NOTHING, ("row", first, 0, 0), None), (LEFT, PRESS, None, None),
                (MOVE, NOTHING, ("step", 4, 1), None), (MOVE, NOTHING, ("step", -12, 0), "rows"),
                (MOVE, NOTHING, ("step", -12, 2), None), (MOVE, NOTHING, ("step", 7, 0), "curves", 0),
                (LEFT, RELEASE, None, "rows"), (MOVE, NOTHING, ("row", second, 1, 0), None),
                (LEFT, PRESS, None, None), (MOVE, NOTHING, ("step", -3, 2), None), (LEFT, RELEASE, None, "rows"),
                (MIDDLE, PRESS, None, None)]
    add("handle_curve_tangent_drag_inner_node", lambda s: (
        file_(s, **grid_patch(6, 3)), size_all(s), start(s, 0, curve=True), redraw(s, True),
        events(s, 0, tangent_drag(5, 2, 1), 4 * 4, 3), apply(s, -1, curve=True)))
    add("handle_curve_tangent_drag_first_node", lambda s: (
        file_(s, **grid_patch(6, 3)), size_all(s), start(s, 0, curve=True), redraw(s, True),
        events(s, 0, tangent_drag(0, 2, 2), 4 * 4, 3), apply(s, -1, curve=True)))
    bare = [(W, PRESS, None, None), (MOVE, NOTHING, ("at", 40, 40), None), (LEFT, PRESS, None, None),
            (MIDDLE, PRESS, None, None), (ESC, PRESS, None, None)]
    add("handle_without_view", lambda s: (
        file_(s, **grid_patch(5, 3)), size_all(s), start(s, 0, ctx=1), events(s, 1, bare), events(s, 2, bare)))
    # The standalone operations: origin to selection (mean and aligned,
    # baked), the rectangle and the merged counts on a mesh with a key; the
    # respacing and origin on curve objects of every kind; subtrees and the
    # world matrix of two objects; a curve edit around a respacing.
    def origin(s, align, bake, ob=0):
        op(s, STANDALONE_MESH); s.int_in(0, 2, 0); s.ob(ob); s.pick(FLAGS, align); s.pick(FLAGS, bake)

    def mesh_seed(s, keys=(), nr=0, objects=((1,),)):
        file_(s, **grid_patch(5, 2), keys=keys, shapenr=nr, objects=objects)
        origin(s, 0, 0); origin(s, 1, 1); origin(s, 1, 0)
        op(s, STANDALONE_MESH); s.int_in(0, 2, 1); s.ob(0)
        op(s, STANDALONE_MESH); s.int_in(0, 2, 2); s.ob(0); s.pick([3, 1, 0, -5, INT_MAX, INT_MIN], 3)
        edit(s, 0, -1)
    add("standalone_mesh", lambda s: mesh_seed(s))
    add("standalone_mesh_keyed_rotated", lambda s: mesh_seed(s, keys=(0, 0), nr=2, objects=((2, 24, True),)))
    for kind in range(1, 6):
        add(f"standalone_curve_{kind}", lambda s, kind=kind: (
            file_(s, **grid_patch(5, 2), curve=kind),
            op(s, STANDALONE_CURVE), s.int_in(0, 2, 0),
            op(s, STANDALONE_CURVE), s.int_in(0, 2, 1), s.pick(FLAGS, 1), s.pick(FLAGS, 0),
            op(s, STANDALONE_CURVE), s.int_in(0, 2, 0),
            op(s, STANDALONE_CURVE), s.int_in(0, 2, 2)))
    add("curve_edit_around_a_respacing", lambda s: (
        file_(s, **grid_patch(6, 3), curve=2), size_all(s), start(s, 0, curve=True),
        op(s, STANDALONE_CURVE), s.int_in(0, 2, 0), redraw(s, True), apply(s, -1, curve=True)))

    def objects_standalone(s):
        file_(s, **grid_patch(4, 2), objects=((1,), (2, 16, True)))
        for flags in ((1, 1, 1, 0, 1), (0, 1, 0, 1, 0), (1, 0, 0, 0, 1)):
            op(s, STANDALONE_OBJECT); s.int_in(0, 3, 0); s.ob(0); s.int_in(0, 2, 0)
            for f in flags:
                s.pick(FLAGS, f)
        for w in (1, 2, 3, 2):
            op(s, STANDALONE_OBJECT); s.int_in(0, 3, w); s.ob(1)
            if w == 1:
                s.int_in(0, 2, 0)
        edit(s, 0, -1)
    add("standalone_objects", objects_standalone)
    # Arc edits started on an object scaled 1e5 along one axis and applied
    # through its child on the same mesh: each cycle carries the vertices
    # about 1e5 times farther out, until the fourth apply's respacing meets
    # squared lengths past the float range.
    def arc_cycles(s):
        file_(s, shape=(0, 5, 5), select=(3, 3, (4, 0, 1), 0), edge_mode=2, keys=(3, 2, 0), shapenr=3, uv=True,
              weights=True, objects=((6, 4, False), (4, 0, False)), settings=(1, True, None, None),
              view=(3, 2, 0, 0, 439, 221), known_layer=False, seed=12601)
        for plane, axis, hints, ob, flag in ((0, 1, 1, 1, 257), (-1, 1, 256, 1, 0), (2, 256, -1, 1, 0),
                                             (0, 0, 1, 0, 0)):
            start(s, 0, plane, axis, hints)
            apply(s, -1, flag, ob=ob, unused_null=False)
    add("arc_cycles_flat_object_child_apply", arc_cycles)
    # One such apply through the child, then a start on the object, whose
    # arcs are built on the far-out mesh, and a step of the handle tool.
    def arc_far_mesh_step(s):
        file_(s, shape=(0, 5, 5), select=(3, 3, (4, 0, 1), 0), edge_mode=2, keys=(3, 2, 0), shapenr=3, uv=True,
              weights=True, objects=((6, 4, False), (4, 0, False)), settings=(1, True, None, None),
              view=(3, 2, 0, 0, 439, 221), known_layer=False, seed=1)
        start(s, 0, 0, 0, 0)
        apply(s, -1, 1, ob=1, unused_null=False)
        start(s, 0, 0, 0, 0)
        redraw(s)
        events(s, 0, [(MOVE, NOTHING, ("at", 100, 50), None)])
    add("arc_start_on_far_mesh_after_child_apply", arc_far_mesh_step)
    return out


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".bin"):
            os.remove(os.path.join(folder, name))
    for name, fn in scenarios():
        s = Seed()
        fn(s)
        with open(os.path.join(folder, name + ".bin"), "wb") as f:
            f.write(s.data())
    print(f"{len(scenarios())} seeds in {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
