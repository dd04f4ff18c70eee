#!/usr/bin/env python3
"""Expected subcatchment rainfall of the test catchment "creek" in run_test.cpp.

An independent calculation: the daily gauge selection done slot by slot, by insertion into
each quadrant's slots (the program itself walks a presorted order instead),
single precision emulated with struct. Prints, for NPERDIR 1 and 2, each day's rainfall of
every subcatchment (value, IEEE bit pattern, F6.2 text), the day counts, the days each gauge
was used and the mean annual rainfall, for pasting into the test.

    python3 tests/quillap/fixture_expected.py
"""
import math
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


MISSING = f32(-99.99)
ZONE = 5

# Subcatchments: number -> (northing, easting as in the data file).
SUBS = {1: (10000, 10000), 2: (11000, 12000)}

# Accepted gauges in list order (OLDGAUGE is rejected by its period): name, northing,
# easting (with zone), reserve?, values of the 5 days.
M = MISSING
GAUGES = [
    ("ALPHA", 10300, 5010400, False, [10.0, 0.0, M, M, M]),
    ("BRAVO", 9400, 5010800, False, [5.0, 0.0, 1.0, M, M]),
    ("CHARLIEGAUGE", 9000, 5009000, False, [2.0, 0.0, M, M, M]),
    ("DELTA", 12000, 5008500, False, [0.0, 0.0, 3.0, M, M]),
    ("ECHO", 10400, 5010300, False, [8.0, 0.0, 4.0, M, M]),
    ("FARAWAY", 0, 5000000, False, [1.0, 0.009, -0.05, M, M]),
    ("GOLF", 30000, 5000000, False, [12.0, 0.0, 9.0, M, M]),
    ("RESFOX", 10000, 5011000, True, [3.0, 7.0, M, 6.0, M]),
    ("RESGULL", 12000, 5013000, True, [M, M, M, -0.3, M]),
]
NDAY = 5


def weights():
    w, q = {}, {}
    for s, (ns, es) in SUBS.items():
        if es < 1000000:
            es += ZONE * 1000000
        for k, (_, ng, eg, _, _) in enumerate(GAUGES, start=1):
            dn = float(ng) - float(ns)
            de = float(eg) - float(es)
            d2 = dn * dn + de * de
            if d2 < 1.0:
                d2 = 1.0
            w[k, s] = 1.0 / math.sqrt(d2)
            if ng < ns:
                q[k, s] = 3 if eg < es else 2
            else:
                q[k, s] = 4 if eg < es else 1
    return w, q


def run(nperdir):
    w, q = weights()
    x = {(d, k): f32(g[4][d - 1]) for d in range(1, NDAY + 1) for k, g in enumerate(GAUGES, 1)}
    nprim = sum(1 for g in GAUGES if not g[3])
    ngauge = len(GAUGES)
    numused = {(k, s): 0 for k in range(1, ngauge + 1) for s in SUBS}
    nzero = nres = 0
    avrain = {s: 0.0 for s in SUBS}
    days = []
    for d in range(1, NDAY + 1):
        r = {}
        maxr, i = f32(-10000.0), 0
        while maxr < f32(0.05) and i < nprim:
            i += 1
            maxr = max(maxr, x[d, i])
        if maxr >= f32(0.01):
            for s in SUBS:
                iid = [[0] * nperdir for _ in range(4)]
                iw = [[0.0] * nperdir for _ in range(4)]
                for g in range(1, nprim + 1):
                    if not x[d, g] > f32(-0.1):
                        continue
                    qq = q[g, s] - 1
                    for j in range(nperdir):
                        if w[g, s] > iw[qq][j]:
                            iid[qq][j + 1:] = iid[qq][j:-1]
                            iw[qq][j + 1:] = iw[qq][j:-1]
                            iid[qq][j], iw[qq][j] = g, w[g, s]
                            break
                if sum(iid[qq][0] for qq in range(4)) <= 0:
                    r[s] = 0.0
                    continue
                ws = sw = f32(0.0)
                for qq in range(4):
                    for j in range(nperdir):
                        if iid[qq][j] > 0:
                            ws = f32(ws + x[d, iid[qq][j]] * iw[qq][j])
                            sw = f32(sw + iw[qq][j])
                            numused[iid[qq][j], s] += 1
                r[s] = f32(ws / sw)
        elif maxr >= f32(-0.01):
            r = {s: 0.0 for s in SUBS}
            nzero += 1
        else:
            while maxr < f32(0.05) and i < ngauge:
                i += 1
                maxr = max(maxr, x[d, i])
            if maxr >= f32(0.01):
                for s in SUBS:
                    ws = sw = f32(0.0)
                    for g in range(nprim + 1, ngauge + 1):
                        if x[d, g] > f32(-0.5):
                            ws = f32(ws + x[d, g] * w[g, s])
                            sw = f32(sw + w[g, s])
                    r[s] = f32(ws / sw) if sw > 0.0 else 0.0
                nres += 1
            else:
                r = {s: 0.0 for s in SUBS}
                nzero += 1
        for s in SUBS:
            avrain[s] += r[s]
        days.append(r)

    print(f"NPERDIR = {nperdir}: NZERO = {nzero}, NRESDAYS = {nres}")
    for d, r in enumerate(days, start=1):
        vals = [r[s] for s in sorted(SUBS)]
        print(f"  day {d}: " + ", ".join(f"{v!r} (0x{bits(v):08X})" for v in vals))
        print("    text: " + repr("  ".join(f"{v:6.2f}" for v in vals)))
    for s in sorted(SUBS):
        print(f"  mean annual of {s}: {math.trunc(365.25 * avrain[s] / NDAY)}")
        for k, g in enumerate(GAUGES, start=1):
            if numused[k, s] > 0:
                dist = f32(0.001) / w[k, s]
                print(f"    {g[0][:7]:>7}{q[k, s]:3d}{dist:7.1f}{numused[k, s]:7d}")
    unused = [g[0] for k, g in enumerate(GAUGES, 1) if all(numused[k, s] == 0 for s in SUBS)]
    print("  not used:", unused)


for n in (1, 2):
    run(n)
