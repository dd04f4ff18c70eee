#!/usr/bin/env python3
"""Expected fit statistics of the cases in fit_oracle_test.cpp, worked out independently.

Single precision is emulated with struct (every float operation rounded to IEEE single), the
calendar comes from Python's datetime, and each statistic follows its textbook definition over
whole copies of the series (warm-up copy, masks, per-period lists), not the program's loops.

Prints, for each case, its inputs and its expected results, one item a line:
    case NAME
    run Y0 M0 D0 Y1 M1 D1 NWARM RECSTAT FITMODE FITEXP WATER
    qm HEX...          (observed series, IEEE single bit patterns; absent: not observed)
    qp HEX...
    want NAME HEX      (a REAL*4 result) or want NAME INT
    tol REL            (results of powers: relative tolerance; else exact)
    end
and for the recession cases
    recession NAME FITMODE FITEXP
    qo DOUBLE...  / qpr DOUBLE...  (repr of doubles)
    want ...
    end

    python3 tests/stats/oracle.py
"""
import datetime
import math
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return "%08X" % struct.unpack("<I", struct.pack("<f", x))[0]


LOW = f32(1.0e-4)
PRESENT = f32(-1.0e-4)
WIDTH = f32(0.04)
NODAYS = f32(-99.9999)
NOVAR = f32(-9999.999)
NOREC = f32(-9999.99)
MISSING = f32(-99.99)
NOTFORMED = -1.0

COMMON_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def fsum(values):
    s = 0.0
    for v in values:
        s = f32(s + v)
    return s


def dsum(values):
    """Plain double-precision sum in order (no compensated summation)."""
    s = 0.0
    for v in values:
        s += v
    return s


def variance(values):
    """Population variance, double precision, mean first."""
    n = len(values)
    if not n:
        return 0.0
    mean = dsum(values) / n
    return dsum((v - mean) * (v - mean) for v in values) / n


def fpow(x, e):
    return f32(f32(x) ** f32(e))


# ---------------------------------------------------------------- recession

def recession(qo, qp, fit, F):
    n = len(qo)
    faqm = [-1.0] * n
    faqp = [-1.0] * n
    nreco = nrecp = 0
    for i in range(n - 1):
        if qo[i] > 0 and qo[i + 1] >= 0:
            faqm[i] = qo[i + 1] / qo[i]
            if LOW <= faqm[i] < 1:
                nreco += 1
            if qp[i] > 0 and qp[i + 1] >= 0:
                faqp[i] = qp[i + 1] / qp[i]
                if LOW <= faqp[i] < 1:
                    nrecp += 1
    recqm = [v for v in sorted(faqm, reverse=True) if LOW < v < 1]
    recqp = [v for v in sorted(faqp, reverse=True) if LOW < v < 1]

    def median(rec):
        counts = [0] * 26
        for v in rec:
            k = int(f32(v / WIDTH))
            counts[min(max(k, 1), 25)] += 1
        total = sum(counts)
        if total == 0:
            return NOTFORMED
        cum = [0.0] * 26
        for k in range(1, 26):
            frq = f32(f32(counts[k]) / f32(total))
            cum[k] = (cum[k - 1] if k > 1 else 0.0) + frq
        for k in range(1, 25):
            if cum[k] <= 0.5 and cum[k + 1] >= 0.5:
                g = f32((cum[k + 1] - cum[k]) / WIDTH)
                if g == 0:
                    return NOTFORMED
                h = f32(cum[k] - f32(f32(g * k) * WIDTH))
                return f32(f32(0.5 - h) / g)
        return NOTFORMED

    def stats(rec, count, spread):
        if count < 1:
            return [NOTFORMED] * 4
        vals = [v ** F if fit else v for v in rec] + [0.0] * (count - len(rec))
        mean = dsum(vals) / count
        if not spread:
            return [f32(mean), NOTFORMED, NOTFORMED, NOTFORMED]
        sq = [(v - mean) * (v - mean) for v in vals]
        m2 = dsum(sq) / count
        m4 = dsum(e * e for e in sq) / count
        kur = f32(m4 / (m2 * m2)) if m2 > 0 else NOTFORMED
        return [f32(mean), f32(m2), kur, median(rec)]

    o = stats(recqm, nreco, True)
    p = stats(recqp, nrecp, nrecp >= 2)
    return {"MEANO": o[0], "VARO": o[1], "KURO": o[2], "MEDO": o[3],
            "MEANP": p[0], "VARP": p[1], "KURP": p[2], "MEDP": p[3],
            "NRECO": nreco, "NRECP": nrecp}


# ---------------------------------------------------------------- one site

def site(start, end, nwarm, recstat, fit, F, water, qm, qp):
    nday = (end - start).days + 1
    dates = [start + datetime.timedelta(days=i) for i in range(nday)]
    pw = (lambda x: fpow(x, F)) if fit else (lambda x: x)
    out = {}
    observed = qm is not None
    qmx = [MISSING if i < nwarm else qm[i] for i in range(nday)] if observed else None
    mask = [1.0 if observed and qmx[i] > PRESENT else 0.0 for i in range(nday)]
    nobsl = int(fsum(mask))
    out["NOBSL"] = nobsl
    if nobsl < 1:
        for k in ("OMEAN", "OVAR", "MAE", "RMSE"):
            out[k] = NODAYS
        for k in ("EFF", "EFFMO", "EFFAN"):
            out[k] = NOVAR
        for k in ("EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT"):
            out[k] = NOREC
        return out
    counted = [i for i in range(nday) if mask[i] == 1.0]
    o = [qmx[i] for i in counted]
    p = [qp[i] for i in counted]
    SO1 = fsum(pw(x) for x in o)
    SP1 = fsum(pw(x) for x in p)
    if fit:
        SAE = fsum(f32(abs(f32(pw(b) - pw(a)))) for a, b in zip(o, p))
        q = [0.0 if b < f32(1.0e-10) else b for b in p]
        SSE = fsum(f32(f32(pw(b) - pw(a)) ** 2) for a, b in zip(o, q))
    else:
        SAE = fsum(f32(abs(f32(b - a))) for a, b in zip(o, p))
        SSE = fsum(f32(f32(b - a) ** 2) for a, b in zip(o, p))
    out["OMEAN"] = f32(SO1 / nobsl)
    OVAR = f32(variance([pw(x) for x in o]))
    out["OVAR"] = OVAR
    out["MAE"] = f32(SAE / nobsl)
    RMSE = f32(math.sqrt(SSE / nobsl))
    out["RMSE"] = RMSE
    out["EFF"] = f32(1 - f32(f32(RMSE * RMSE) / OVAR)) if OVAR > 0 else NOVAR

    # Periods from the calendar: (key of each date, day positions).
    def months_of(dt):
        return (dt.year, dt.month)

    def period_stats(keyf, positions):
        keys = []
        for dt in dates:
            if not keys or keys[-1] != keyf(dt):
                keys.append(keyf(dt))
        obs = {k: 0.0 for k in keys}
        pred = {k: 0.0 for k in keys}
        for i, dt in enumerate(dates):
            if i >= nwarm and qm[i] > PRESENT:
                obs[keyf(dt)] = f32(obs[keyf(dt)] + qm[i])
                pred[keyf(dt)] = f32(pred[keyf(dt)] + qp[i])
        O = [max(obs[k], 0.0) for k in keys]
        P = [max(pred[k], 0.0) for k in keys]
        jd = positions(keys)
        nwarmp = 1 + sum(1 for m in range(1, len(keys)) if f32(jd[m] - jd[0]) < nwarm)
        for m in range(min(nwarmp, len(keys))):
            O[m] = MISSING
        use = [m for m in range(len(keys)) if O[m] > PRESENT]
        if not use:
            return NOVAR
        sse = fsum(f32(f32(pw(P[m]) - pw(O[m])) ** 2) for m in use)
        var = f32(variance([pw(O[m]) for m in use]))
        rmse = f32(math.sqrt(sse / len(use)))
        return f32(1 - f32(f32(rmse * rmse) / var)) if var > 0 else NOVAR

    jstart = (start - datetime.date(1900, 12, 31)).days
    jend = (end - datetime.date(1900, 12, 31)).days

    def month_positions(keys):
        jd = [float(jstart)]
        for m in range(1, len(keys) - 1):
            jd.append(jd[-1] + COMMON_MONTH[keys[m - 1][1] - 1])
        if len(keys) > 1:
            jd.append(float(jend))
        else:
            jd[0] = float(jend)
        return jd

    def year_positions(keys):
        jd = []
        for y in keys:
            last = min(datetime.date(y, 12, 31), end)
            jd.append(float((last - start).days + 1))
        return jd

    out["EFFMO"] = period_stats(months_of, month_positions)
    out["EFFAN"] = period_stats(lambda dt: dt.year, year_positions)

    for k in ("EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT"):
        out[k] = NOREC
    if not recstat:
        return out
    out["EFFBAL"] = f32(1 - abs(SO1 - SP1) / SO1) if SO1 != 0 else NOREC
    if not water:
        return out
    r = recession([qmx[i] if mask[i] else 0.0 for i in range(nday)],
                  [qp[i] if mask[i] else 0.0 for i in range(nday)], fit, F)

    def close(a, b):
        if a == NOTFORMED or b == NOTFORMED or a == 0:
            return NOREC
        return f32(1 - f32(f32(abs(f32(a - b))) / a))

    out["EFFMEAN"] = close(r["MEANO"], r["MEANP"])
    out["EFFMED"] = close(r["MEDO"], r["MEDP"])
    out["EFFVAR"] = close(r["VARO"], r["VARP"])
    out["EFFKUR"] = close(r["KURO"], r["KURP"])
    out["EFFNPT"] = (NOREC if r["NRECO"] == 0 else
                     f32(1 - f32(abs(f32(r["NRECO"] - r["NRECP"])) / r["NRECO"])))
    return out


# ---------------------------------------------------------------- cases

def wave(n, base, amp, period, phase=0.0):
    return [f32(base + amp * math.sin(2 * math.pi * (i + phase) / period)) for i in range(n)]


def recess(n, start, k, storm_every):
    """A flow that recedes by the factor k a day and jumps every storm_every days."""
    out, q = [], start
    for i in range(n):
        if i % storm_every == 0:
            q = start * (1 + 0.3 * ((i // storm_every) % 3))
        out.append(f32(q))
        q *= k
    return out


D = datetime.date
SITE_CASES = []


def case(name, start, end, nwarm=0, recstat=False, fit=False, F=1.0, water=True, qm=None,
         qp=None, tol=0.0):
    SITE_CASES.append((name, start, end, nwarm, recstat, fit, F, water, qm, qp, tol))


def build_cases():
    n = (D(1990, 12, 31) - D(1990, 1, 1)).days + 1
    obs = recess(n, 5.0, 0.93, 17)
    pred = recess(n, 5.2, 0.91, 17)
    # No observation at all: every statistic its marker.
    case("all_missing", D(1990, 1, 1), D(1990, 12, 31), recstat=True,
         qm=[MISSING] * n, qp=pred)
    case("not_observed", D(1990, 1, 1), D(1990, 3, 31), recstat=True, qm=None,
         qp=pred[:90])
    # Constant observations: variance exactly 0 in days, months and years.
    n3 = (D(1992, 12, 31) - D(1990, 1, 1)).days + 1
    case("constant_observed", D(1990, 1, 1), D(1992, 12, 31), recstat=True,
         qm=[f32(0.1)] * n3, qp=wave(n3, 0.1, 0.05, 30))
    # A single counted day.
    qm1 = [MISSING] * 40
    qm1[20] = f32(2.5)
    case("one_day", D(1990, 1, 1), D(1990, 2, 9), recstat=True, qm=qm1, qp=wave(40, 2, 1, 9))
    # An exact fit over a year and a half.
    n2 = (D(1991, 6, 30) - D(1990, 1, 1)).days + 1
    w = wave(n2, 3, 2, 45)
    case("exact_fit", D(1990, 1, 1), D(1991, 6, 30), recstat=True, qm=w, qp=list(w))
    # Warm-up of days and months: 31 days leave January only, 32 February too.
    for nw in (0, 31, 32, 59, 400):
        case("warm_%d" % nw, D(1990, 1, 1), D(1991, 12, 31), nwarm=nw, recstat=True,
             qm=recess(730, 4.0, 0.95, 23), qp=recess(730, 4.1, 0.94, 23))
    # A start inside a month and a leap February; missing days and zero values.
    qm_gap = recess(800, 3.0, 0.9, 11)
    for i in range(100, 140):
        qm_gap[i] = MISSING
    qm_gap[200] = 0.0
    qm_gap[201] = f32(-1.0e-4)
    qm_gap[202] = f32(-0.5e-4)
    case("gaps_midmonth", D(1995, 11, 15), D(1998, 1, 22), nwarm=20, recstat=True, qm=qm_gap,
         qp=recess(800, 3.3, 0.88, 11))
    # Runs inside one month and inside one year.
    case("one_month", D(1993, 4, 3), D(1993, 4, 28), recstat=True, qm=wave(26, 2, 1, 7),
         qp=wave(26, 2, 1, 8))
    case("one_year", D(1993, 2, 10), D(1993, 11, 20), nwarm=15, recstat=True,
         qm=recess(284, 2.0, 0.9, 13), qp=recess(284, 2.1, 0.92, 13))
    case("two_days", D(2000, 2, 28), D(2000, 2, 29), recstat=True, qm=[f32(1.0), f32(0.5)],
         qp=[f32(1.2), f32(0.7)])
    # Another kind: the balance efficiency only.
    case("salt_recstat", D(1990, 1, 1), D(1991, 12, 31), nwarm=10, recstat=True, water=False,
         qm=wave(730, 40, 10, 50), qp=wave(730, 42, 9, 50))
    case("salt_plain", D(1990, 1, 1), D(1991, 12, 31), nwarm=10, water=False,
         qm=wave(730, 40, 10, 50), qp=wave(730, 42, 9, 50))
    # An optimisation run with a root exponent and tiny predictions.
    pq = recess(730, 1.0, 0.9, 30)
    for i in range(0, 730, 7):
        pq[i] = f32(1.0e-12)
    case("fit_sqrt", D(1990, 1, 1), D(1991, 12, 31), nwarm=5, recstat=True, fit=True, F=0.5,
         qm=recess(730, 1.1, 0.92, 30), qp=pq, tol=2e-5)
    # Beyond February 2100: months and years from the calendar.
    case("year_2100", D(2099, 12, 1), D(2100, 4, 30), recstat=True,
         qm=recess(151, 3.0, 0.9, 10), qp=recess(151, 3.1, 0.91, 10))


RECESSION_CASES = [
    # name, observed, predicted
    ("halving", [10.0, 5.0, 4.5], [10.0, 5.0, 4.5]),
    ("one_bin", [1.0, 0.81, 0.81 * 0.83], [1.0, 0.81, 0.81 * 0.83]),
    ("constant", [2.0] * 6, [2.0] * 6),
    ("one_predicted", [4.0, 2.0, 1.0], [4.0, 2.0, 3.0]),
    ("obs_zero_stops_pred", [4.0, 0.0, 0.0, 2.0, 1.0], [4.0, 2.0, 1.0, 0.5, 0.25]),
    ("exact_low", [1.0, LOW, 0.0], [1.0, 0.5, 0.25]),
    ("first_bin", [1.0, 0.01, 0.0005, 0.0004, 0.0003], [1.0, 0.5, 0.2, 0.1, 0.05]),
    ("mixed", [9.0, 8.0, 6.0, 5.5, 5.4, 1.0, 0.9, 0.3, 0.29, 0.1],
     [9.5, 7.0, 6.5, 5.0, 4.9, 2.0, 0.8, 0.5, 0.2, 0.15]),
]


def main():
    build_cases()
    w = sys.stdout.write
    for name, start, end, nwarm, recstat, fit, F, water, qm, qp, tol in SITE_CASES:
        res = site(start, end, nwarm, recstat, fit, f32(F), water, qm, qp)
        w("case %s\n" % name)
        w("run %d %d %d %d %d %d %d %d %d %s %d\n" % (
            start.year, start.month, start.day, end.year, end.month, end.day, nwarm,
            int(recstat), int(fit), bits(f32(F)), int(water)))
        if qm is not None:
            w("qm %s\n" % " ".join(bits(v) for v in qm))
        w("qp %s\n" % " ".join(bits(v) for v in qp))
        for k, v in res.items():
            w("want %s %s\n" % (k, v if isinstance(v, int) else bits(v)))
        w("tol %r\n" % tol)
        w("end\n")
    for name, qo, qpr in RECESSION_CASES:
        qo = [float(v) for v in qo]
        qpr = [float(v) for v in qpr]
        for fit, F in ((False, 1.0), (True, f32(0.7))):
            r = recession(qo, qpr, fit, F)
            w("recession %s %d %s\n" % (name, int(fit), bits(f32(F))))
            w("qo %s\n" % " ".join(repr(v) for v in qo))
            w("qpr %s\n" % " ".join(repr(v) for v in qpr))
            for k, v in r.items():
                w("want %s %s\n" % (k, v if isinstance(v, int) else bits(v)))
            w("tol %r\n" % (1e-6 if fit else 0.0))
            w("end\n")


if __name__ == "__main__":
    main()
