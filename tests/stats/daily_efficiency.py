#!/usr/bin/env python3
"""Recomputes every water site's daily efficiency from its text daily file and checks it
against the statistics line of the report, to the report's printed digits.

    python3 tests/stats/daily_efficiency.py CATCHMENT_DIR REPORT_FILE NWARM

Reads every "scNNN_daily.wat" of the catchment directory; an observed site's line holds the
run day (I5), the day number (I7) and 29 values in F23.5, the predicted depth in the second and
the observed depth in the fourth. A day counts after the first NWARM days when its observation
is greater than -1.0E-4. The efficiency is 1 - mean squared error / variance of the observations
(population variance); without variance the report shows asterisks. Statistics lines are those
whose label (columns 4-10) is "water": subcatchment I3, count I6 in columns 11-16, efficiency
F8.3 in columns 53-60. Sites of one subcatchment pair in file order. Exit status 1 on any
disagreement.
"""
import os
import re
import sys


def site_from_file(path, nwarm):
    obs, pred = [], []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if len(line) != 12 + 29 * 23:
                return None  # not an observed site
            day = int(line[0:5])
            fields = [float(line[12 + 23 * i:12 + 23 * (i + 1)]) for i in range(29)]
            if day > nwarm and fields[3] > -1.0e-4:
                pred.append(fields[1])
                obs.append(fields[3])
    n = len(obs)
    if n == 0:
        return n, None
    mean = sum(obs) / n
    var = sum((o - mean) ** 2 for o in obs) / n
    mse = sum((p - o) ** 2 for p, o in zip(pred, obs)) / n
    return n, (1.0 - mse / var) if var > 0 else None


def main():
    catdir, report, nwarm = sys.argv[1], sys.argv[2], int(sys.argv[3])
    lines = {}
    with open(report) as f:
        for line in f:
            if len(line) >= 60 and line[3:10].strip() == "water":
                lines.setdefault(int(line[0:3]), []).append(line)
    bad = 0
    checked = 0
    for name in sorted(os.listdir(catdir)):
        m = re.fullmatch(r"sc(\d{3})_daily\.wat", name)
        if not m:
            continue
        sub = int(m.group(1))
        got = site_from_file(os.path.join(catdir, name), nwarm)
        if not lines.get(sub):
            print("%s: no statistics line for subcatchment %d" % (name, sub))
            bad += 1
            continue
        line = lines[sub].pop(0)
        if got is None:
            continue  # an unobserved site: count 0 in the report, nothing to recompute
        n, eff = got
        n_rep, eff_rep = int(line[10:16]), line[52:60]
        ok = n == n_rep
        if eff_rep.strip().startswith("*"):  # no variance, or too wide for F8.3
            ok = ok and (eff is None or eff < -999.9995)
        else:
            ok = ok and eff is not None and abs(float(eff_rep) - eff) <= 0.0011
        checked += 1
        print("%s n %d/%d eff %s/%s %s" % (name, n, n_rep, "none" if eff is None else
                                           "%.4f" % eff, eff_rep.strip(), "ok" if ok else "BAD"))
        bad += 0 if ok else 1
    if checked == 0:
        print("no observed water site found")
        bad += 1
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
