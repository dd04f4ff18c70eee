#!/usr/bin/env python3
"""Expected salt concentration statistics of the fixture of concentration_test.cpp, worked out
independently: whole-series lists, Python's datetime for the calendar, single precision
emulated with struct, the recession statistics from tests/stats/oracle.py.

The flow of a salt site is that of the first water site at its subcatchment. Prints the run
and its tables (IEEE single bit patterns), then per case the expected output records and the
stored results:
    run Y0 M0 D0 Y1 M1 D1
    table NAME ROWS          followed by ROWS lines of hex values, one per run day
    case NAME NWARM RECSTAT FITMODE FITEXP
    out CHANNEL TEXT         (CHANNEL: report, or the water site's annual file as annualJ)
    want SITE NAME HEX       (results of an optimisation run, at the site)
    tol REL
    end

    python3 tests/stats/concentration_oracle.py
"""
import datetime
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from oracle import (COMMON_MONTH, MISSING, NODAYS, NOREC, NOTFORMED, NOVAR, PRESENT, bits,  # noqa
                    dsum, f32, fsum, recession, variance)

START = datetime.date(1990, 11, 20)
END = datetime.date(1992, 2, 10)
NDAY = (END - START).days + 1
DATES = [START + datetime.timedelta(days=i) for i in range(NDAY)]

# Water sites at subcatchments 2 and 4 with observation columns 2 and 1; salt sites at 4
# (column 2), 2 (column 1), 5 (no observed series) and 7 (column 3, no water site there).
OFSUB = [2, 4]
IFSUB = [2, 1]
OSSUB = [4, 2, 5, 7]
ISSUB = [2, 1, 0, 3]
SXFSUB = [2, 1, 0, 0]


def sqm(c, i):
    if (i * (c + 1)) % 23 == 0:
        return f32(-99.99)
    if c == 1 and i % 53 == 0:
        return f32(-5.0e-5)  # present, but no concentration
    return f32((((i * 37 + 7 * c) % 41) + 1) * 0.01 * c)


def sqp(r, i):
    return f32((((i * 29 + 5 * r) % 37) + 2) * 0.011)


def qwobs(c, i):
    if (i * c) % 17 == 0:
        return f32(-99.99)
    if (i + c) % 29 == 0:
        return 0.0
    return f32((((i * 13 + 3 * c) % 7) + 1) * 0.35)


def qwpred(r, i):
    if (i + r) % 31 == 0:
        return 0.0
    return f32((((i * 11 + 2 * r) % 9) + 1) * 0.3)


SQM = [[sqm(c, i) for i in range(1, NDAY + 1)] for c in (1, 2, 3)]
SQP = [[sqp(r, i) for i in range(1, NDAY + 1)] for r in (1, 2, 3, 4)]
QWOBS = [[qwobs(c, i) for i in range(1, NDAY + 1)] for c in (1, 2)]
QWPRED = [[qwpred(r, i) for i in range(1, NDAY + 1)] for r in (1, 2)]


def month_positions():
    """JDM: the start, then common-year month lengths, the end last."""
    months = sorted({(d.year, d.month) for d in DATES})
    jd = [0.0] * len(months)
    j0 = START.toordinal()
    jd[0] = float(j0)
    for m in range(1, len(months) - 1):
        jd[m] = jd[m - 1] + COMMON_MONTH[months[m - 1][1] - 1]
    jd[-1] = float(END.toordinal())
    return months, jd


def year_positions():
    years = sorted({d.year for d in DATES})
    jd = [float(sum(1 for d in DATES if d.year <= y)) for y in years]
    return years, jd


def period_eff(obs, pred, jd, nwarm, pw):
    warm = sum(1 for k in range(len(obs) - 1) if f32(jd[k + 1] - jd[0]) < nwarm)
    obs = [MISSING if k < warm else o for k, o in enumerate(obs)]
    used = [(o, p) for o, p in zip(obs, pred) if o > PRESENT]
    if not used:
        return NOVAR
    sse = fsum(f32(f32(pw(p) - pw(o)) ** 2) for o, p in used)
    var = f32(variance([pw(o) for o, _ in used]))
    rmse = f32(math.sqrt(sse / len(used)))
    return f32(1.0 - f32(f32(rmse * rmse) / var)) if var > 0 else NOVAR


def closeness(o, p):
    if o == NOTFORMED or p == NOTFORMED or o == 0:
        return NOREC
    return f32(1.0 - f32(abs(f32(o - p)) / o))


def site(L, nwarm, recstat, fit, F):
    """Results of salt site L (0-based), or None when it is passed over."""
    N = ISSUB[L]
    if N < 1:
        return None
    j = next((k for k, s in enumerate(OFSUB) if s == OSSUB[L]), None)
    col = IFSUB[j] if j is not None else 0
    present = [d >= nwarm and SQM[N - 1][d] > PRESENT for d in range(NDAY)]
    if not any(present):
        return None
    qwp = [QWPRED[j][d] if present[d] and j is not None else 0.0 for d in range(NDAY)]
    qwo = [QWOBS[col - 1][d] if present[d] and col else 0.0 for d in range(NDAY)]
    qpr = [SQP[L][d] if present[d] else 0.0 for d in range(NDAY)]
    qob = [SQM[N - 1][d] if present[d] else 0.0 for d in range(NDAY)]
    cso = [qob[d] / qwo[d] if qwo[d] > 0 and qob[d] >= 0 else -1.0 for d in range(NDAY)]
    csp = [qpr[d] / qwp[d] if qwo[d] > 0 and qob[d] >= 0 and qwp[d] > 0 else 0.0
           for d in range(NDAY)]
    concm = [MISSING if d < nwarm else f32(cso[d]) for d in range(NDAY)]
    concp = [f32(v) for v in csp]
    days = [d for d in range(NDAY) if concm[d] > PRESENT]
    r = {"NCONC": len(days), "OMEAN": NODAYS, "OVAR": NODAYS, "MAE": NODAYS, "RMSE": NODAYS,
         "EFF": NOVAR, "EFFMO": NOVAR, "EFFAN": NOVAR}
    for k in ("EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT"):
        r[k] = NOREC
    if not days:
        return r

    def pw(x):
        return f32(f32(x) ** f32(F)) if fit else x

    rec = recession(cso, csp, fit, F)
    months, jdm = month_positions()
    mo = [fsum(concm[d] for d in days if (DATES[d].year, DATES[d].month) == ym) for ym in months]
    mp = [fsum(concp[d] for d in days if (DATES[d].year, DATES[d].month) == ym) for ym in months]
    r["EFFMO"] = period_eff([max(v, 0.0) for v in mo], [max(v, 0.0) for v in mp], jdm, nwarm, pw)
    years, jdy = year_positions()
    yo = [fsum(concm[d] for d in days if DATES[d].year == y) for y in years]
    yp = [fsum(concp[d] for d in days if DATES[d].year == y) for y in years]
    r["EFFAN"] = period_eff([max(v, 0.0) for v in yo], [max(v, 0.0) for v in yp], jdy, nwarm, pw)

    o = [pw(concm[d]) for d in days]
    p = [pw(concp[d]) for d in days]
    n = len(days)
    so1 = fsum(o)
    sp1 = fsum(p)
    sae = fsum(abs(f32(b - a)) for a, b in zip(o, p))
    sse = fsum(f32(f32(b - a) ** 2) for a, b in zip(o, p))
    r["OMEAN"] = f32(so1 / n)
    r["OVAR"] = f32(variance(o))
    r["MAE"] = f32(sae / n)
    r["RMSE"] = f32(math.sqrt(sse / n))
    r["EFF"] = (f32(1.0 - f32(f32(r["RMSE"] * r["RMSE"]) / r["OVAR"])) if r["OVAR"] > 0
                else NOVAR)
    if recstat:
        r["EFFMEAN"] = closeness(rec["MEANO"], rec["MEANP"])
        r["EFFMED"] = closeness(rec["MEDO"], rec["MEDP"])
        r["EFFVAR"] = closeness(rec["VARO"], rec["VARP"])
        r["EFFKUR"] = closeness(rec["KURO"], rec["KURP"])
        r["EFFBAL"] = f32(1.0 - abs(so1 - sp1) / so1) if so1 != 0 else NOREC
        nro, nrp = rec["NRECO"], rec["NRECP"]
        r["EFFNPT"] = f32(1.0 - f32(abs(f32(nro - nrp)) / nro)) if nro else NOREC
    return r


def field(v, w, d):
    s = "%*.*f" % (w, d, v)
    return "*" * w if len(s) > w else s


def values(r, rec_width):
    s = "%6d" % r["NCONC"]
    s += "".join(field(r[k], 9, 4) for k in ("OMEAN", "OVAR", "MAE", "RMSE"))
    s += "".join(field(r[k], 8, 3) for k in ("EFF", "EFFMO", "EFFAN"))
    s += " " + "".join(field(r[k], rec_width, 3)
                       for k in ("EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT"))
    return s


NAMES = ("EFF", "EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT", "EFFMO", "EFFAN")


def case(name, nwarm, recstat, fit, F):
    print("case %s %d %d %d %r" % (name, nwarm, int(recstat), int(fit), F))
    for L in range(len(OSSUB)):
        r = site(L, nwarm, recstat, fit, F)
        if r is None:
            continue
        if fit:
            for k in NAMES:
                print("want %d %s %s" % (L + 1, k, bits(r[k])))
            continue
        j = SXFSUB[L]
        if not recstat and j < 1:
            continue
        if recstat:
            print("out report  salt concentration")
        print("out report %3d%7s%s" % (OSSUB[L], "salt ", values(r, 8)))
        if j >= 1:
            if recstat:
                print("out annual%d  salt concentration" % j)
            print("out annual%d salt %s" % (j, values(r, 9 if recstat else 8)))
    print("tol %g" % (1e-5 if fit and F != 1.0 else 0.0))
    print("end")


def main():
    print("run %d %d %d %d %d %d" % (START.year, START.month, START.day, END.year, END.month,
                                     END.day))
    for name, rows in (("SQM", SQM), ("SQP", SQP), ("QWOBS", QWOBS), ("QWPRED", QWPRED)):
        print("table %s %d" % (name, len(rows)))
        for row in rows:
            print(" ".join(bits(v) for v in row))
    case("simulation_recession", 45, True, False, 1.0)
    case("simulation", 45, False, False, 1.0)
    case("simulation_no_warmup", 0, True, False, 1.0)
    case("optimisation", 45, True, True, 0.5)
    case("optimisation_plain", 10, False, True, 1.0)


main()
