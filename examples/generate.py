#!/usr/bin/env python3
"""Writes a synthetic catchment as a hydrologist would hand it to the tools and the model.

The result is a directory tree laid out like a run tree:

    OUTDIR/catchments/<name>/   brimot.par, subcat.dat, <name>.rec, rainfile.par,
                                sc###.grn and sc###.rip (yearly greenness per subcatchment)
    OUTDIR/archive/             dorvix.lst; raw gauge, flow and salt records in the kind
                                directories (raindata, flowdata, saltdata); the soil, lake,
                                vegetation, climate, fertiliser and initial-store files

Everything is text. The binaries (series files, subcatchment rainfall, greenness archives) are
made from it by dorvix, quillap and gelmor; the mean annual rainfall that the model reads is
the one quillap derives ("<name>pc.rai", copied to "<name>.rai" by examples/run.sh).

The generator is seeded: the same arguments always give the same files, byte for byte.
Standard library only.
"""

import argparse
import datetime
import math
import os
import random
import shutil
import sys

DAY0 = datetime.date(1900, 12, 31)  # day number 0; 1 January 1901 is day 1

ZONE = 55  # map zone carried by the rain-gauge eastings (zone x 1000000 + easting)
CELL = 50.0  # grid cell width and height, m
CELL_KM = CELL / 1000.0
CELL_AREA = CELL * CELL / 1.0e6  # km^2
SUBFILE = "subcat.dat"
OUTLET_NORTH = 6150000
OUTLET_EAST = 412000
MISSING_CODE = 255


def day_number(d):
    return (d - DAY0).days


def date_of(jday):
    return DAY0 + datetime.timedelta(days=jday)


def write_text(path, lines):
    """Writes lines with a final newline and no trailing blank line."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        for line in lines:
            f.write(line.rstrip() + "\n")


# --------------------------------------------------------------------------------------------
# Network
# --------------------------------------------------------------------------------------------


class Sub:
    def __init__(self, num):
        self.num = num
        self.next = 0
        self.children = []
        self.heading = 0.0  # direction upstream, radians (0 = north)
        self.north_km = 0.0  # outlet position relative to the catchment outlet
        self.east_km = 0.0
        self.step_km = 0.0  # flow length from this outlet to the parent's outlet
        self.dist_cells = 0.0  # flow distance from this outlet to the catchment outlet
        self.area_cells = 0
        self.tot_cells = 0
        self.depth = 0
        self.forest = 0.0  # fraction under natural cover
        self.valley = num <= 3  # subcatchments 1 to 3 take the valley balance

    def centroid(self):
        """Map coordinates (northing, easting) of the subcatchment's centre, whole metres."""
        half = 0.5 * math.sqrt(self.area_cells * CELL_AREA)
        n = self.north_km + half * math.cos(self.heading)
        e = self.east_km + half * math.sin(self.heading)
        return OUTLET_NORTH + int(round(n * 1000.0)), OUTLET_EAST + int(round(e * 1000.0))

    def area_km2(self):
        return self.area_cells * CELL_AREA

    def tot_km2(self):
        return self.tot_cells * CELL_AREA


def build_network(rng, nsub):
    """A branching tree in which every link drains into a link with a lower number."""
    subs = [None] + [Sub(i) for i in range(1, nsub + 1)]
    main_heading = math.radians(-35.0)  # upstream runs to the north-north-west
    for i in range(1, nsub + 1):
        s = subs[i]
        if i == 1:
            s.next = 0
            s.heading = main_heading
        else:
            if i <= 3:
                parent = subs[i - 1]  # the valley floor: 3 -> 2 -> 1
            else:
                limit = 3
                cands = [j for j in range(1, i) if len(subs[j].children) < limit]
                # Prefer recent links a little, so that branches grow in length.
                weights = [1.0 + 0.15 * subs[j].depth for j in cands]
                total = sum(weights)
                u = rng.random() * total
                parent = subs[cands[-1]]
                for j, w in zip(cands, weights):
                    u -= w
                    if u <= 0.0:
                        parent = subs[j]
                        break
            s.next = parent.num
            side = 1.0 if len(parent.children) % 2 == 0 else -1.0
            spread = math.radians(20.0 + 35.0 * rng.random())
            s.heading = parent.heading + (side * spread if i > 3 else 0.1 * side)
            parent.children.append(i)
            s.depth = parent.depth + 1
            s.step_km = (3.0 + 2.5 * rng.random()) if s.valley else (1.8 + 3.2 * rng.random())
            s.north_km = parent.north_km + s.step_km * math.cos(s.heading)
            s.east_km = parent.east_km + s.step_km * math.sin(s.heading)
            s.dist_cells = parent.dist_cells + round(s.step_km / CELL_KM, 1)
        area_km2 = (6.0 + 8.0 * rng.random()) if s.valley else (2.5 + 7.5 * rng.random())
        s.area_cells = int(round(area_km2 / CELL_AREA))
    for i in range(1, nsub + 1):
        subs[i].tot_cells = subs[i].area_cells
    for i in range(nsub, 1, -1):
        subs[subs[i].next].tot_cells += subs[i].tot_cells
    max_depth = max(s.depth for s in subs[1:])
    for s in subs[1:]:
        # Headwaters are forested; the valley floor is cleared.
        rel = s.depth / max_depth if max_depth else 0.0
        s.forest = 0.08 + 0.8 * rel * (0.7 + 0.3 * rng.random()) if not s.valley else 0.06
        s.forest = min(s.forest, 0.95)
    return subs


def upstream(subs, root):
    """Subcatchments draining through `root`, itself included, in number order."""
    inside = [False] * len(subs)
    inside[root] = True
    for i in range(root + 1, len(subs)):
        if inside[subs[i].next]:
            inside[i] = True
    return [i for i in range(1, len(subs)) if inside[i]]


def choose_sites(subs, n_flow, n_lakes):
    """Lakes on well-fed tributary links; flow gauges at the outlet, below the larger
    tributaries and on a headwater stream."""
    nsub = len(subs) - 1
    tributaries = sorted(
        (i for i in range(4, nsub + 1) if subs[i].children),
        key=lambda i: (-subs[i].tot_cells, i),
    )
    lakes = sorted(tributaries[:n_lakes])
    flow = [1]
    for i in tributaries[n_lakes:]:
        if len(flow) >= max(n_flow - 1, 1):
            break
        flow.append(i)
    leaves = sorted(
        (i for i in range(2, nsub + 1) if not subs[i].children and i not in flow),
        key=lambda i: (-subs[i].area_cells, i),
    )
    if len(flow) < n_flow and leaves:
        flow.append(leaves[0])
    for i in range(2, nsub + 1):
        if len(flow) >= n_flow:
            break
        if i not in flow and i not in lakes:
            flow.append(i)
    return flow[:n_flow], lakes


# --------------------------------------------------------------------------------------------
# Weather
# --------------------------------------------------------------------------------------------

PLACE_A = ["Fern", "Kil", "Ash", "Bram", "Cor", "Dun", "Elm", "Glen", "Hart", "Iver", "Lang",
           "Mar", "Nor", "Oak", "Pen", "Ross", "Stan", "Thorn", "Wal", "Yar"]
PLACE_B = ["dale", "by", "ford", "ley", "wick", "more", "ton", "bury", "field", "brook"]


def place_name(rng):
    return PLACE_A[int(rng.random() * len(PLACE_A))] + PLACE_B[int(rng.random() * len(PLACE_B))]


class Gauge:
    def __init__(self, index, site, layout, hour, north, east, reserve):
        self.index = index
        self.site = site  # six-character station number
        self.layout = layout  # "swr" or "csv"
        self.hour = hour  # reading hour: 9 (values belong to the day before) or 24
        self.north = north
        self.east = east  # with the map zone
        self.reserve = reserve
        self.first_day = 0  # first and last day (day numbers) of the record's values
        self.last_day = 0
        self.rain = {}  # day number -> mm
        self.missing = set()
        self.name = ""

    @property
    def file_stem(self):
        return "m" + self.site

    @property
    def file_name(self):
        return self.file_stem + "." + self.layout


def place_gauges(rng, subs, ngauge):
    """Primary gauges on a jittered grid over the catchment; the reserve gauges (one in ten,
    at least one when there are six or more) in the towns just outside it."""
    cents = [s.centroid() for s in subs[1:]]
    n_lo = min(c[0] for c in cents)
    n_hi = max(c[0] for c in cents)
    e_lo = min(c[1] for c in cents)
    e_hi = max(c[1] for c in cents)
    n_res = ngauge // 10 if ngauge >= 10 else (1 if ngauge >= 6 else 0)
    n_prim = ngauge - n_res
    cols = max(1, int(math.ceil(math.sqrt(n_prim * (e_hi - e_lo + 1) / (n_hi - n_lo + 1)))))
    rows = max(1, int(math.ceil(n_prim / cols)))
    gauges = []
    for k in range(ngauge):
        reserve = k >= n_prim
        if not reserve:
            r, c = divmod(k, cols)
            fn = (r + 0.2 + 0.6 * rng.random()) / rows
            fe = (c + 0.2 + 0.6 * rng.random()) / cols
            north = int(n_lo + fn * (n_hi - n_lo))
            east = int(e_lo + fe * (e_hi - e_lo))
        else:
            angle = 2.0 * math.pi * rng.random()
            north = int(OUTLET_NORTH - 4000 + 6000 * math.cos(angle))
            east = int(OUTLET_EAST + 6000 * math.sin(angle))
        layout = "swr" if k % 2 == 0 else "csv"
        # swr gauges alternate between 9 o'clock readings and midnight totals; csv rain is
        # always read at 9 o'clock.
        hour = (9 if (k // 2) % 2 == 0 else 24) if layout == "swr" else 9
        g = Gauge(k, "07%04d" % (k + 1), layout, hour, north, ZONE * 1000000 + east, reserve)
        g.name = place_name(rng)
        gauges.append(g)
    return gauges


def season(doy, peak):
    return math.cos(2.0 * math.pi * (doy - peak) / 365.25)


def make_weather(rng, first_day, last_day, start_year, years):
    """Regional wet days and amounts: winter rain, summer dry spells, one drought year."""
    dry_year = start_year + min(3, years - 1) if years >= 4 else None
    spells = set()
    for y in range(start_year - 1, start_year + years + 1):
        start = day_number(datetime.date(y, 12, 1)) + int(rng.random() * 90)
        length = 18 + int(rng.random() * 24)
        for d in range(start, start + length):
            spells.add(d)
    wet_prev = False
    amount = {}
    for d in range(first_day, last_day + 1):
        dt = date_of(d)
        doy = dt.timetuple().tm_yday
        p = 0.36 + 0.22 * season(doy, 190)
        mean = 5.0 + 2.0 * season(doy, 200)
        if dt.year == dry_year:
            p *= 0.75
            mean *= 0.7
        p = min(max(p + (0.22 if wet_prev else -0.08), 0.02), 0.9)
        if d in spells:
            p = 0.0
        wet = rng.random() < p
        amount[d] = -mean * math.log(1.0 - rng.random()) if wet else 0.0
        wet_prev = wet
    return amount


def gauge_rain(rng, gauges, regional, max_dist_km):
    """Each gauge's own daily rain from the regional amounts: more rain up the valley."""
    days = sorted(regional)
    for g in gauges:
        dn = (g.north - OUTLET_NORTH) / 1000.0
        de = (g.east - ZONE * 1000000 - OUTLET_EAST) / 1000.0
        rel = min(math.hypot(dn, de) / max_dist_km, 1.2) if max_dist_km > 0 else 0.0
        factor = 0.85 + 0.45 * rel
        step = 0.1 if g.layout == "swr" else 0.2  # 0.2 mm tipping bucket on the csv gauges
        for d in days:
            a = regional[d]
            if a > 0.0:
                if rng.random() < 0.12:
                    v = 0.0
                else:
                    v = a * factor * math.exp(0.4 * rng.gauss(0.0, 1.0) - 0.08)
            else:
                v = 0.4 + 2.0 * rng.random() if rng.random() < 0.04 else 0.0
            g.rain[d] = round(v / step) * step


def mark_missing(rng, gauges, run_first, run_last):
    """A few missing days at every gauge, a week-long fault at the first, and one storm day on
    which every primary gauge failed (the reserve gauges fill it)."""
    for g in gauges:
        lo, hi = g.first_day + 10, g.last_day - 10
        for _ in range(3 + int(rng.random() * 4)):
            g.missing.add(lo + int(rng.random() * (hi - lo)))
    if gauges:
        g = gauges[0]
        start = run_first + int(0.55 * (run_last - run_first))
        for d in range(start, start + 6):
            g.missing.add(d)
    span = run_last - run_first
    storm = run_first + int(0.42 * span)
    while storm < run_last and max(g.rain.get(storm, 0.0) for g in gauges) < 10.0:
        storm += 1
    for g in gauges:
        if not g.reserve and g.first_day < storm < g.last_day:
            g.missing.add(storm)
        g.missing.discard(g.first_day)
        g.missing.discard(g.last_day)


# --------------------------------------------------------------------------------------------
# Raw records in the two text layouts
# --------------------------------------------------------------------------------------------


def swr_lines(head, site, label, hour, values, rain):
    """values: (date of the line, value, code) in date order. The reading hour stands in
    columns 6-7 of line 1; data from column 17 on: dd/mm/yyyy, value, quality code."""
    d1 = values[0][0]
    d2 = values[-1][0]
    lines = [
        "H 2 0%02d:00:00 %02d/%02d/%04d%02d:00:00 %02d/%02d/%04d14 1"
        % (hour, d1.day, d1.month, d1.year, hour, d2.day, d2.month, d2.year),
        "%s%s  %s" % (head, site, label),
    ]
    value_fmt = "%9.1f" if rain else "%12.2f"
    for n, (dt, v, code) in enumerate(values, start=1):
        lines.append(
            "%5d  %02d:00:00 %02d/%02d/%04d" % (n % 100000, hour, dt.day, dt.month, dt.year)
            + (value_fmt % v)
            + ("%3d" % code)
        )
    return lines


def csv_lines(site, quantity, clock, values):
    """Three quoted header lines, then time_dd/mm/yyyy, value (F12.3) and quality (I7)."""
    lines = ['"Time","%s  "' % site, '"And","%s"' % quantity, '"Date","Total","Qual"']
    for dt, v, code in values:
        lines.append("%s_%02d/%02d/%04d,%12.3f,%7d" % (clock, dt.day, dt.month, dt.year, v, code))
    return lines


def gauge_record(g):
    """The record lines of a rain gauge. A 9 o'clock reading on date D is the rain of D - 1."""
    shift = 1 if g.hour == 9 else 0
    values = []
    for d in range(g.first_day, g.last_day + 1):
        dt = date_of(d + shift)
        if d in g.missing:
            values.append((dt, 0.0 if g.layout == "swr" else -99.0, MISSING_CODE))
        else:
            values.append((dt, g.rain[d], 1))
    if g.layout == "swr":
        return swr_lines("M", g.site, "%s rainfall, daily total (mm)" % g.name.upper(),
                         g.hour, values, True)
    return csv_lines(g.site, "Rainfall (mm)", "09:00:00", values)


# --------------------------------------------------------------------------------------------
# Flow and salt at the gauging stations
# --------------------------------------------------------------------------------------------


def site_rain_weights(subs, site, gauges):
    """Area weights of the primary gauges for the rainfall over the area above a site: each
    subcatchment takes its three nearest gauges by inverse distance."""
    prim = [g for g in gauges if not g.reserve]
    w = [0.0] * len(prim)
    ups = upstream(subs, site)
    total = sum(subs[i].area_cells for i in ups)
    for i in ups:
        n, e = subs[i].centroid()
        near = sorted(
            (math.hypot(g.north - n, g.east - ZONE * 1000000 - e), k) for k, g in enumerate(prim)
        )[:3]
        inv = [1.0 / max(dd, 100.0) for dd, _ in near]
        s_inv = sum(inv)
        for (dd, k), v in zip(near, inv):
            w[k] += subs[i].area_cells / total * v / s_inv
    return [(prim[k], w[k]) for k in range(len(prim)) if w[k] > 0.0]


def flow_series(rng, subs, site, gauges, first_day, last_day):
    """Daily flow (ML, i.e. thousands of m^3) and salt load (t) at a site from a soil-store
    and groundwater model of the area above it."""
    weights = site_rain_weights(subs, site, gauges)
    area = subs[site].tot_km2()
    cap = 180.0 + 80.0 * rng.random()
    soil, ground, quick = 0.6 * cap, 60.0, 0.0
    flow, salt = {}, {}
    for d in range(first_day - 365, last_day + 1):  # a year to settle the stores first
        dd = max(min(d, last_day), first_day)
        p = sum(g.rain[dd] * w for g, w in weights)
        doy = date_of(d).timetuple().tm_yday
        pet = 4.1 * (1.0 + 0.6 * season(doy, 15))
        soil += p
        soil -= min(soil, 0.8 * pet * min(1.0, soil / cap))
        excess = max(soil - cap, 0.0)
        soil -= excess
        recharge = 0.6 * excess + 0.002 * soil
        soil -= 0.002 * soil
        quick += 0.04 * p + 0.4 * excess
        ground += recharge
        qf = 0.35 * quick
        qb = 0.012 * ground
        quick -= qf
        ground -= qb
        if d >= first_day:
            q = (qf + qb) * area  # mm x km^2 = ML
            conc = 500.0 + 2500.0 * qb / (qf + qb + 0.05)  # mg/L, saltier at base flow
            flow[d] = round(q, 3)
            salt[d] = round(q * conc * 1.0e-3, 3)  # ML x mg/L = kg
    return flow, salt


def station_values(rng, series, first_day, last_day, gap_at=None, missing_rate=0.0015):
    values = []
    gap = set(range(gap_at, gap_at + 4)) if gap_at else set()
    for d in range(first_day, last_day + 1):
        inner = first_day + 5 < d < last_day - 5
        if inner and (d in gap or rng.random() < missing_rate):
            values.append((date_of(d), -99.0, MISSING_CODE))
        else:
            code = 2 if rng.random() < 0.01 else 1
            values.append((date_of(d), series[d], code))
    return values


# --------------------------------------------------------------------------------------------
# Catchment description files
# --------------------------------------------------------------------------------------------


def subcatchment_file(name, subs):
    lines = [
        "Subcatchments of %s: number, downstream link, flow distance (cells), area upstream"
        % name,
        "(cells), area (cells), DD, northing, easting; cells of %.0f m x %.0f m" % (CELL, CELL),
        "",
    ]
    for s in subs[1:]:
        n, e = s.centroid()
        dd = 6000.0 + 3000.0 * ((s.num * 7) % 10) / 10.0 if s.valley else 1.2 + 0.13 * (s.num % 10)
        lines.append(
            "%4d %4d %9.1f %9d %8d %8.2f %8d %7d"
            % (s.num, s.next, s.dist_cells, s.tot_cells, s.area_cells, dd, n, e)
        )
    return lines


def soil_file(rng, name, subs):
    lines = [
        "Soils of %s: number, DMN, DAV, porosity, field capacity, groundwater porosity," % name,
        "groundwater depth (m), PSIFC, LAMBDAC, DRPOROUP, ALPHAGW, BC_ELEVATION",
        "",
    ]
    for s in subs[1:]:
        dmn = 0.2 + 0.2 * rng.random()
        dav = 1.0 + 1.0 * rng.random()
        poro = 0.40 + 0.10 * rng.random()
        wcfc = poro - 0.10 - 0.05 * rng.random()
        porob = 0.15 + 0.10 * rng.random()
        depth = 20.0 + 20.0 * rng.random()
        if s.valley:
            psifc = 0.0005 + 0.0015 * rng.random()  # pumping rate per unit of groundwater
            lam = 0.5 + 0.2 * rng.random()
        else:
            psifc = 0.5 + 1.0 * rng.random()  # exponent of the saturated-area curve
            lam = 0.05 + 0.15 * rng.random()
        drp = 20.0 + 40.0 * rng.random()
        alphagw = 0.6 * depth * 1000.0 * porob
        lines.append(
            "%4d %6.3f %6.3f %6.3f %6.3f %6.3f %7.2f %8.4f %6.3f %7.2f %8.1f %6.1f"
            % (s.num, dmn, dav, poro, wcfc, porob, depth, psifc, lam, drp, alphagw, 0.0)
        )
    return lines


def lake_file(name, subs, lakes, lake_names):
    lines = ["Lakes of %s: link, area, area exponent, dead storage, reference volume, "
             "full supply, outflow at full supply, outflow exponent, name" % name]
    for link, lake_name in zip(lakes, lake_names):
        scale = subs[link].tot_km2() / 40.0
        lines.append(
            "%4d %6.3f %5.2f %8.1f %8.1f %8.1f %7.1f %5.2f '%s'"
            % (link, 0.9 * scale, 0.7, 150.0 * scale, 2500.0 * scale, 2500.0 * scale,
               60.0 * scale, 1.5, lake_name)
        )
    return lines


def value_file(subs, fmt, values):
    lines = ["%3d subcatchments" % (len(subs) - 1)]
    for s, v in zip(subs[1:], values):
        lines.append(("%4d" % s.num) + (fmt % v))
    return lines


def yearly_fraction_file(nsub, first_year, last_year, table):
    """Header n, first year, last year; then each year's n whole percentages, 20 a line."""
    lines = ["%d %d %d" % (nsub, first_year, last_year)]
    for y in range(first_year, last_year + 1):
        row = table[y]
        for k in range(0, nsub, 20):
            lines.append(" ".join("%3d" % v for v in row[k:k + 20]))
    return lines


def greenness_tables(rng, subs, years, annual):
    """Yearly greenness and riparian greenness of every subcatchment, wetter years greener."""
    mean = sum(annual.values()) / len(annual)
    grn, rip = {}, {}
    for s in subs[1:]:
        base = 0.9 + 2.2 * s.forest + 0.2 * rng.random()
        rbase = 1.6 + 1.2 * s.forest + 0.2 * rng.random()
        g_row, r_row = {}, {}
        for y in years:
            anom = annual[y] / mean - 1.0
            g_row[y] = round(base * (1.0 + 0.25 * anom) + 0.05 * rng.gauss(0.0, 1.0), 3)
            r_row[y] = round(rbase * (1.0 + 0.15 * anom) + 0.05 * rng.gauss(0.0, 1.0), 3)
        grn[s.num], rip[s.num] = g_row, r_row
    return grn, rip


# --------------------------------------------------------------------------------------------
# Parameter files
# --------------------------------------------------------------------------------------------

# The model-parameter block: values, then the names as labels.
PARAMETER_BLOCK = [
    ("20.0 4200.0 600.0 150.0", "A_bar B_bar F_bar D_bar"),
    ("1.0 300.0", "alphagrnb betagrnb"),
    ("1.0 150.0", "alpharainb betarainb"),
    ("0.8", "Beta_d"),
    ("0.5", "Betaw_A"),
    ("15.0", "Ks_A"),
    ("2.0", "Ks_F"),
    ("0.2 0.3", "K_mcr Beta_mcr"),
    ("0.9 0.4", "Alpha_g Beta_g"),
    ("0.05 2.5", "Alpha_b Beta_b"),
    ("0.6", "Gamma_a"),
    ("0.5 0.02", "dGamma_d Delta_d"),
    ("0.3 0.001", "dGamma_b Delta_b"),
    ("0.4 0.005", "dGamma_f Delta_f"),
    ("25.0 5.0", "f_s0 df_s"),
    ("4.0 0.5", "Vel_0 dVel"),
    ("0.2", "Omega"),
    ("0.5 800.0 2.0", "dMu1 dMu2 dMu3"),
    ("0.5 1.5 1.0", "SA_bar SB_bar SF_bar"),
    ("800.0 0.2", "SP_bar SD_bar"),
    ("1.0 0.3", "alphaclsb betaclsb"),
    ("1.0 100.0", "alphaclsp betaclsp"),
    ("1.0 50.0", "alpharainsp betarainsp"),
    ("0.002", "c_p"),
    ("4000.0 1.0", "B_ref r_ref"),
    ("0.05 0.02", "bkr bkb"),
    ("0.8 1.5", "erosa erosb"),
    ("0.5 1.2", "sedcapa sedcapb"),
    ("0.3 0.01", "delivr seddeg"),
    ("0.0001", "cpp"),
    ("0.002", "kup"),
    ("0.01 0.05 0.2", "krp ktp kyp"),
    ("0.5 0.3 0.02", "kop zop kep"),
    ("0.4 0.2", "zrp zdp"),
    ("0.001", "kbp"),
    ("0.0005 0.0002", "cpno3 cpnh4"),
    ("0.02 0.01", "kmn kvn"),
    ("0.05 0.02", "knn kdn"),
    ("0.01 0.3", "kfn kun"),
    ("0.01 0.2", "krn kyn"),
    ("0.005 0.05", "kln ktn"),
    ("0.5 0.3 0.02", "kon zon ken"),
    ("0.4 0.2", "zrn zdn"),
    ("0.001", "kbn"),
]
assert len(PARAMETER_BLOCK) == 44


def site_line(sub, file_name="", label=""):
    """Site field (I4,F5.2) in columns 1-11, observed file in columns 12-31, a label after."""
    line = "%4d%5.2f  %-20s" % (sub, 1.0, file_name)
    return (line + " " + label) if label else line


def parameter_file(start, end, flow_sites, salt_sites, seds_sites, lakes, flow_files,
                   salt_files, lake_names):
    lines = [SUBFILE, "%d   map zone" % ZONE, "%.1f %.1f   grid cell width and height (m)"
             % (CELL, CELL), "0"]  # no rain gauges: the subcatchment rainfall file of quillap

    def section(sites, files, word):
        out = []
        for s in sites:
            f = files.get(s, "")
            label = "%s at subcatchment %d%s" % (word, s, "" if f else ", predicted only")
            out.append(site_line(s, f, label))
        out.append("   0")
        return out

    water = list(flow_sites) + [l for l in lakes if l not in flow_sites]
    lines += section(water, flow_files, "flow")
    lines += section(salt_sites, salt_files, "salt load")
    lines += section(seds_sites, {}, "sediment")
    lines += section([1], {}, "soluble phosphorus")
    lines += section([1], {}, "total phosphorus")
    lines += section([1], {}, "nitrate")
    lines += section([1], {}, "ammonium")
    lines += section([1], {}, "total nitrogen")
    for link, lname in zip(lakes, lake_names):
        # Link in columns 1-4, weight in 5-9 (an optimisation run needs one above 0), the
        # observed-file field (columns 12-31) blank, the lake's name after it as a label.
        lines.append("%4d%5.2f%s%s" % (link, 1.0, " " * 23, lname))
    lines.append("   0")
    lines += [
        "1 7   day and month of the yearly nutrient transfer",
        "a   store and daily series files as text (a) or binary",
        "n   recession statistics (y or n)",
        "n   monthly and annual terms in the objective (y or n)",
        "y   salt concentration statistics (y or n)",
        "0.60 15.0   evaporation amplitude and phase (days)",
        "2.0 365   fit exponent and warm-up days",
        "%d %d %d   start date (day month year)" % (start.day, start.month, start.year),
        "%d %d %d   end date (day month year)" % (end.day, end.month, end.year),
    ]
    lines += ["%-24s %s" % (v, label) for v, label in PARAMETER_BLOCK]
    return lines, water


def rainfile_par(start, end, gauges):
    lines = ["%6d" % 2, "%6d" % ZONE, SUBFILE,
             "%02d/%02d/%04d" % (start.day, start.month, start.year),
             "%02d/%02d/%04d" % (end.day, end.month, end.year)]
    lines += [g.file_stem for g in gauges if not g.reserve]
    reserves = [g.file_stem for g in gauges if g.reserve]
    if reserves:
        lines += ["r"] + reserves
    lines.append("0")
    return lines


# --------------------------------------------------------------------------------------------
# Main
# --------------------------------------------------------------------------------------------


def generate(out, name, nsub, years, ngauge, start_year, seed):
    rng = random.Random(seed)
    subs = build_network(rng, nsub)
    n_flow = min(nsub, 3 if nsub <= 50 else 3 + nsub // 100)
    n_salt = 1 if nsub <= 50 else 1 + nsub // 300
    n_lakes = 0 if nsub < 4 else (1 if nsub <= 50 else 1 + nsub // 200)
    flow_sites, lakes = choose_sites(subs, n_flow, n_lakes)
    salt_sites = flow_sites[:n_salt]
    seds_sites = flow_sites[:2]

    run_start = datetime.date(start_year, 1, 1)
    run_end = datetime.date(start_year + years - 1, 12, 31)
    run_first, run_last = day_number(run_start), day_number(run_end)
    rec_first = day_number(datetime.date(start_year - 1, 12, 1))
    rec_last = day_number(datetime.date(start_year + years, 1, 31))

    catdir = os.path.join(out, "catchments", name)
    arch = os.path.join(out, "archive")

    # Weather and the rain gauges.
    gauges = place_gauges(rng, subs, ngauge)
    regional = make_weather(rng, rec_first, rec_last + 1, start_year, years)
    far = max(math.hypot(s.north_km, s.east_km) for s in subs[1:]) or 1.0
    gauge_rain(rng, gauges, regional, far)
    for g in gauges:
        g.first_day, g.last_day = rec_first, rec_last
        if g.index == 1 and years >= 4:  # opened during the third year of the run
            g.first_day = day_number(datetime.date(start_year + 2, 7, 1))
        elif g.index > 6 and g.index % 7 == 0:
            g.first_day = day_number(datetime.date(start_year + g.index % 5, 1, 1))
        elif g.index > 6 and g.index % 11 == 0:
            g.last_day = day_number(datetime.date(start_year + years - 1 - g.index % 3, 6, 30))
    mark_missing(rng, gauges, run_first, run_last)

    listing = []
    for g in gauges:
        write_text(os.path.join(arch, "raindata", g.file_name), gauge_record(g))
        listing.append("%8d %9d %s" % (g.north, g.east, g.file_name))

    # Gauging stations: flow at every flow site, salt at the first.
    flow_files, salt_files = {}, {}
    annual_rain = {}
    for k, s in enumerate(flow_sites):
        code = "41%04d" % (k + 1)
        first = rec_first
        if k == 2 and years >= 3:  # the headwater station opened in the second year
            first = day_number(datetime.date(start_year + 1, 3, 1))
        flow, salt = flow_series(rng, subs, s, gauges, first, rec_last)
        gap = first + int(0.3 * (rec_last - first)) if k == 1 else None
        values = station_values(rng, flow, first, rec_last, gap)
        n, e = subs[s].centroid()
        layout = "swr" if k % 3 == 1 else "csv"
        fname = "s%s.%s" % (code, layout)
        if layout == "swr":
            lines = swr_lines("S", code, "DISCHARGE, daily total (thousand m3)", 24, values, False)
        else:
            lines = csv_lines(code, "Discharge (ML)", "00:00:00", values)
        write_text(os.path.join(arch, "flowdata", fname), lines)
        listing.append("%8d %9d %s" % (n, e, fname))
        flow_files[s] = "s%s.bin" % code
        if s in salt_sites:
            sv = station_values(rng, salt, first, rec_last, None, 0.02)
            tname = "t%s.csv" % code
            write_text(os.path.join(arch, "saltdata", tname),
                       csv_lines(code, "Salt load (t)", "00:00:00", sv))
            listing.append("%8d %9d %s" % (n, e, tname))
            salt_files[s] = "t%s.bin" % code
    write_text(os.path.join(arch, "dorvix.lst"), listing)

    for y in range(start_year, start_year + years):
        d1, d2 = day_number(datetime.date(y, 1, 1)), day_number(datetime.date(y, 12, 31))
        annual_rain[y] = sum(sum(g.rain[d] for d in range(d1, d2 + 1)) for g in gauges)

    # The parameter file, rainfall builder file and recession weights.
    lake_names = ["Kestrel_Dam" if k == 0 else "Reservoir_%d" % (k + 1) for k in range(len(lakes))]
    par, water_sites = parameter_file(run_start, run_end, flow_sites, salt_sites, seds_sites,
                                      lakes, flow_files, salt_files, lake_names)
    write_text(os.path.join(catdir, "brimot.par"), par)
    write_text(os.path.join(catdir, SUBFILE), subcatchment_file(name, subs))
    write_text(os.path.join(catdir, "rainfile.par"), rainfile_par(run_start, run_end, gauges))
    rec = ["Recession weights: site, then eight weights (six recession and balance, monthly, "
           "annual)"]
    for k, _ in enumerate(water_sites, start=1):
        rec.append("%4d 1.0 1.0 1.0 1.0 1.0 1.0 0.5 0.5" % k)
    rec.append("   0")
    write_text(os.path.join(catdir, name + ".rec"), rec)

    # Yearly greenness, one file per subcatchment and quantity, "(I4,F7.3)".
    years_list = list(range(start_year, start_year + years))
    grn, rip = greenness_tables(rng, subs, years_list, annual_rain)
    for s in subs[1:]:
        write_text(os.path.join(catdir, "sc%03d.grn" % s.num),
                   ["%4d%7.3f" % (y, grn[s.num][y]) for y in years_list])
        write_text(os.path.join(catdir, "sc%03d.rip" % s.num),
                   ["%4d%7.3f" % (y, rip[s.num][y]) for y in years_list])

    # Soil, lakes, vegetation, climate, nutrients.
    write_text(os.path.join(arch, "soildata", name + ".scp"), soil_file(rng, name, subs))
    write_text(os.path.join(arch, "soildata", name + ".pri"),
               value_file(subs, "%7.3f", [0.3 + 0.5 * rng.random() for _ in subs[1:]]))
    if lakes:
        write_text(os.path.join(arch, "lakedata", name + ".lak"),
                   lake_file(name, subs, lakes, lake_names))
    write_text(os.path.join(arch, "grnsdata", name + ".max"),
               value_file(subs, "%7.3f", [round(1.1 * max(grn[s.num].values()), 3)
                                         for s in subs[1:]]))
    months = ["January", "February", "March", "April", "May", "June", "July", "August",
              "September", "October", "November", "December"]
    factors = [0.70, 0.62, 0.60, 0.68, 0.82, 0.95, 1.05, 1.18, 1.30, 1.28, 1.05, 0.82]
    write_text(os.path.join(arch, "grnsdata", name + ".sea"),
               ["%.2f   %s" % (f, m) for f, m in zip(factors, months)])
    nat, rnat, imp = {}, {}, {}
    for y in years_list:
        t = y - start_year
        nat[y] = [int(round(100.0 * s.forest * (1.0 - 0.004 * t))) for s in subs[1:]]
        rnat[y] = [min(100, int(round(100.0 * (0.3 + 0.6 * s.forest)))) for s in subs[1:]]
        imp[y] = [(6 + t // 4) if s.num == 1 else (2 if s.valley else 0) for s in subs[1:]]
    write_text(os.path.join(arch, "grnsdata", name + "_grn.nat"),
               yearly_fraction_file(nsub, start_year, run_end.year, nat))
    write_text(os.path.join(arch, "grnsdata", name + "_rip.nat"),
               yearly_fraction_file(nsub, start_year, run_end.year, rnat))
    write_text(os.path.join(arch, "grnsdata", name + ".imp"),
               yearly_fraction_file(nsub, start_year, run_end.year, imp))
    write_text(os.path.join(arch, "climdata", name + ".evp"),
               value_file(subs, "%6d", [int(1450 + 150 * rng.random()) for _ in subs[1:]]))

    cleared = [1.0 - s.forest for s in subs[1:]]
    phos = ["1 15 4   one application: day, month; then grams per square metre"]
    phos += ["%4d%7.2f" % (s.num, 1.5 * c) for s, c in zip(subs[1:], cleared)]
    write_text(os.path.join(arch, "phosdata", name + ".fer"), phos)
    nitr = ["2 1 5 1 9   two applications: day, month each; then grams per square metre"]
    nitr += ["%4d%7.2f%7.2f" % (s.num, 4.0 * c, 3.0 * c) for s, c in zip(subs[1:], cleared)]
    write_text(os.path.join(arch, "nitrdata", name + ".fer"), nitr)
    write_text(os.path.join(arch, "phosdata", name + ".ini"),
               ["Initial phosphorus stores (grams per square metre): subcatchment, PUS, PAS"]
               + ["%4d%8.2f%8.2f" % (s.num, 12.0 + 10.0 * c, 30.0 + 20.0 * c)
                  for s, c in zip(subs[1:], cleared)])
    write_text(os.path.join(arch, "nitrdata", name + ".ini"),
               ["Initial organic nitrogen stores (grams per square metre): subcatchment, NUO, NAO"]
               + ["%4d%8.2f%8.2f" % (s.num, 120.0 + 60.0 * c, 250.0 + 80.0 * c)
                  for s, c in zip(subs[1:], cleared)])
    return {
        "subcatchments": nsub,
        "gauges": len(gauges),
        "reserve gauges": sum(1 for g in gauges if g.reserve),
        "flow sites": flow_sites,
        "salt sites": salt_sites,
        "lakes": lakes,
    }


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("outdir", help="directory to write the catchment tree into")
    ap.add_argument("--name", default="hollowcreek",
                    help="catchment name, lower case, at most 16 characters")
    ap.add_argument("--subcatchments", type=int, default=20)
    ap.add_argument("--years", type=int, default=10)
    ap.add_argument("--gauges", type=int, default=6)
    ap.add_argument("--start-year", type=int, default=1991)
    ap.add_argument("--seed", type=int, default=20110307)
    ap.add_argument("--replace", action="store_true",
                    help="remove OUTDIR/catchments and OUTDIR/archive first")
    a = ap.parse_args(argv)

    if not (1 <= len(a.name) <= 16 and a.name[0].islower() and a.name.isalnum()):
        ap.error("the name must be 1 to 16 letters and digits, beginning with a lower-case letter")
    if not 1 <= a.subcatchments <= 999:
        ap.error("subcatchment files are numbered with three digits: 1 to 999 subcatchments")
    if a.years < 1 or a.gauges < 1:
        ap.error("at least one year and one gauge")
    if not 1902 <= a.start_year <= 9000:
        ap.error("start year out of range")

    for sub in ("catchments", "archive"):
        path = os.path.join(a.outdir, sub)
        if os.path.exists(path):
            if not a.replace:
                ap.error("%s exists; give --replace to write it afresh" % path)
            shutil.rmtree(path)
    info = generate(a.outdir, a.name, a.subcatchments, a.years, a.gauges, a.start_year, a.seed)
    print("%s: %d subcatchments, %d rain gauges (%d reserve), %d years from %d"
          % (a.name, info["subcatchments"], info["gauges"], info["reserve gauges"], a.years,
             a.start_year))
    print("  flow sites %s, salt sites %s, lakes on links %s"
          % (info["flow sites"], info["salt sites"], info["lakes"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
