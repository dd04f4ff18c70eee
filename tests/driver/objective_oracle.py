#!/usr/bin/env python3
"""Independent reckoning of the optimisation objective for the fixture of objective_test.cpp.

Single precision is emulated by rounding every float result through struct; the statistic of
a site is taken at its observation column, its weight at its place in the site list. Prints
the objective of each of the eight switch combinations (RECSTAT, OBJSTAT, SPECSTAT) with 17
significant digits, and the number of terms it used.
"""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def arr(*v):
    return [f32(x) for x in v]


# Water sites: observation columns and weights per site; statistics per column.
IFSUB = [2, 0, 1]
IWGTF = arr(1.0, 5.0, 3.0)
EFFICF = arr(0.75, 0.5, 0.0)
NOBSF = [10, 20, 0]
IWGT = {
    1: arr(1.0, 2.0, 0.5), 2: arr(0.25, 1.0, 2.0), 3: arr(1.5, 0.0, 1.0), 4: arr(2.0, 1.0, 0.0),
    5: arr(1.0, 1.0, 1.0), 6: arr(0.5, 3.0, 1.5), 7: arr(1.0, 2.0, 4.0), 8: arr(3.0, 1.0, -1.0),
}
EFFIRECMF = arr(0.9, 0.8, 0.0)
EFFIRECMDF = arr(-99.0, 0.7, 0.0)
EFFIRECVF = arr(0.6, -9999.99, 0.0)
EFFIRECKF = arr(0.4, 0.3, 0.0)
EFFIRECWTF = arr(0.95, 0.85, 0.0)
EFFIRECNF = arr(0.5, -98.9, 0.0)
EFFIXF = arr(-9999.99, -9999.99, -9999.99)
EFFIMONTHF = arr(0.82, 0.61, 0.0)
EFFIANNUF = arr(0.93, -9999.999, 0.0)
# Salt sites.
ISSUB = [2, 1]
IWGTS = arr(2.0, 0.5)
EFFICS = arr(0.3, -0.2)
NOBSS = [5, 12]
EFFIXS = arr(-9999.99, -9999.99)
EFFIMONTHS = arr(0.45, 0.55)
EFFIANNUS = arr(0.65, -100.0)
EFFICSC = arr(0.2, 0.35)
EFFICNSC = arr(0.7, -9999.99)
EFFICWTSC = arr(0.88, 0.77)
EFFICMOSC = arr(0.15, 0.25)
EFFICANSC = arr(-9999.999, 0.5)
# Sediment.
IDSUB = [1]
IWGTD = arr(2.0)
EFFICD = arr(0.1)
NOBSD = [7]


def term(S, W, cols, test):
    v = f32(0.0)
    w = f32(0.0)
    for k, n in enumerate(cols):
        if n < 1 or not test(n):
            continue
        v = f32(v + f32(S[n - 1] * W[k]))
        w = f32(w + W[k])
    return v, w


def base(S, W, cols, NOBS):
    return term(S, W, cols, lambda n: NOBS[n - 1] > 0)


def further(S, W, cols):
    return term(S, W, cols, lambda n: S[n - 1] > -99.0)


def objective(rec, obj, spec):
    bases = [base(EFFICF, IWGTF, IFSUB, NOBSF), base(EFFICS, IWGTS, ISSUB, NOBSS),
             base(EFFICD, IWGTD, IDSUB, NOBSD)]  # the kinds without sites add 0
    chosen = []
    if rec:
        chosen += [further(EFFIRECMF, IWGT[1], IFSUB), further(EFFIRECMDF, IWGT[2], IFSUB),
                   further(EFFIRECVF, IWGT[3], IFSUB), further(EFFIRECKF, IWGT[4], IFSUB),
                   further(EFFIRECWTF, IWGT[5], IFSUB), further(EFFIRECNF, IWGT[6], IFSUB),
                   further(EFFIXF, IWGT[5], IFSUB), further(EFFIXS, IWGT[6], ISSUB)]
    if obj:
        chosen += [further(EFFIMONTHF, IWGT[7], IFSUB), further(EFFIANNUF, IWGT[8], IFSUB),
                   further(EFFIMONTHS, IWGT[7], ISSUB), further(EFFIANNUS, IWGT[8], ISSUB)]
    if spec:
        chosen += [further(EFFICSC, IWGTS, ISSUB), further(EFFICNSC, IWGT[6], ISSUB),
                   further(EFFICWTSC, IWGT[5], ISSUB)]
    if spec and obj:
        chosen += [further(EFFICMOSC, IWGT[7], ISSUB), further(EFFICANSC, IWGT[8], ISSUB)]
    num = f32(0.0)
    den = f32(0.0)
    for v, w in bases:
        num = f32(num + v)
        den = f32(den + w)
    num = float(num)
    for v, w in chosen:
        num += v
        den = f32(den + w)
    return num / den, 8 + len(chosen)


for rec in (False, True):
    for obj in (False, True):
        for spec in (False, True):
            value, terms = objective(rec, obj, spec)
            print(f"rec={int(rec)} obj={int(obj)} spec={int(spec)} terms={terms} {value!r}")
