#!/usr/bin/env bash
# The example catchment through the whole pipeline, twice, into two fresh trees:
#   - every tool succeeds and the example's sources are left as they were;
#   - the series files, the subcatchment rainfall file and the greenness archives hold what
#     the raw text says (checked by an independent reader below);
#   - brimot accepts the example: "brimot.log" has its head and the set-up summary names the
#     example's counts;
#   - brimot runs the whole simulation: exit status 0, the closing line, every planned per-site
#     file complete, and an independent script recomputes every water site's daily efficiency
#     from the daily files and agrees with the report;
#   - the binaries (and the tools' text products) of the two runs are byte-identical.
# Needs BRIMOT_BIN (the built programs) and BRIMOT_SOURCE_DIR; builds nothing; writes only
# under a temporary directory that it removes.
set -uo pipefail

: "${BRIMOT_BIN:?BRIMOT_BIN must name the directory of the built programs}"
: "${BRIMOT_SOURCE_DIR:?BRIMOT_SOURCE_DIR must name the source directory}"
name=hollowcreek
title=Hollowcreek
src="$BRIMOT_SOURCE_DIR"
example="$src/examples/$name"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

sources_digest() {
  (cd "$src/examples" && find "$name" generate.py run.sh -type f -print0 | sort -z |
    xargs -0 sha256sum)
}
sources_digest >"$tmp/sources.before"

for run in a b; do
  if ! bash "$src/examples/run.sh" "$tmp/$run" >"$tmp/$run.out" 2>&1; then
    cat "$tmp/$run.out"
    echo "FAIL pipeline run $run (examples/run.sh exit status non-zero)"
    exit 1
  fi
  echo "ok   pipeline run $run"
done

a="$tmp/a"
b="$tmp/b"
sources_digest >"$tmp/sources.after"
check "the example's sources are unchanged" cmp -s "$tmp/sources.before" "$tmp/sources.after"

# --- the tools -------------------------------------------------------------------------------
entries=$(grep -c . "$example/archive/dorvix.lst")
check "dorvix converted all $entries list entries" grep -qF \
  "$(printf '%3d binary files successfully created out of%3d requested.' "$entries" "$entries")" \
  "$a/logs/dorvix.txt"
check "quillap ended successfully" grep -qF "Program terminated successfully" "$a/logs/quillap.txt"
check "gelmor removed the per-subcatchment files it packed" \
  test -z "$(find "$a/catchments/$name" -name 'sc[0-9][0-9][0-9].grn' -o \
    -name 'sc[0-9][0-9][0-9].rip')"

# The binaries against the raw text, with a reader of its own: the series file of every list
# entry (16-byte records: northing, easting, first and last day, then one value a day, -99.99
# where the quality code is not accepted), the subcatchment rainfall file (each value a weighted
# mean of the day's reporting primary gauges, or the reserve gauge's value) and the greenness
# archives (the yearly text files' values).
check "the binaries hold what the raw text says" python3 - "$a" "$example" "$name" <<'EOF'
import datetime, glob, math, os, struct, sys

run, example, name = sys.argv[1:4]
arch = os.path.join(run, "archive")
DAY0 = datetime.date(1900, 12, 31)
bad = []


def day_number(d, m, y):
    return (datetime.date(y, m, d) - DAY0).days


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def series(path):
    raw = open(path, "rb").read()
    assert len(raw) % 16 == 0, path
    recs = [raw[i:i + 16] for i in range(0, len(raw), 16)]
    for r in recs:
        assert r[4:] == b"\0" * 12, path + ": filler bytes"
    north, east, first, last = (struct.unpack("<i", r[:4])[0] for r in recs[:4])
    values = [struct.unpack("<f", r[:4])[0] for r in recs[4:]]
    return north, east, first, last, values


# Every series file against its raw text (swr and csv layouts of this example).
series_of = {}
for line in open(os.path.join(example, "archive", "dorvix.lst")):
    north, east, fname = line.split()
    kind = {"m": "rain", "s": "flow", "t": "salt"}[fname[0]]
    stem, layout = fname.rsplit(".", 1)
    text = open(os.path.join(example, "archive", kind + "data", fname)).read().splitlines()
    data = [l for l in text if not (l[:1].isupper() or l[:1] == '"')]
    if layout == "swr":
        hour = int(text[0][5:7])
        width = 9 if kind == "rain" else 12
        rows = [(int(l[16:18]), int(l[19:21]), int(l[22:26]), float(l[26:26 + width]),
                 int(l[26 + width:29 + width])) for l in data]
        kept = lambda c: (c <= 4 and c != 0) or c == 82
    else:
        hour = 9 if kind == "rain" else 24
        rows = [(int(l[9:11]), int(l[12:14]), int(l[15:19]), float(l[20:32]), int(l[33:40]))
                for l in data]
        kept = lambda c: (c <= 6 and c != 0) or c in (10, 21, 22, 26)
    d, m, y = rows[0][:3]
    first = day_number(d, m, y) - (1 if hour == 9 else 0)
    want = [f32(v) if kept(c) else f32(-99.99) for (_, _, _, v, c) in rows]
    got = series(os.path.join(arch, kind + "data", stem + ".bin"))
    if got[:4] != (int(north), int(east), first, first + len(rows) - 1) or got[4] != want:
        bad.append("series file of " + fname)
    series_of[stem] = got

# The subcatchment rainfall file: header, record length, and every value within the day's
# range of reporting primary gauges (a weighted mean), or the reserve value.
par = open(os.path.join(example, "catchments", name, "rainfile.par")).read().splitlines()
d1, m1, y1 = map(int, par[3].split("/"))
d2, m2, y2 = map(int, par[4].split("/"))
jstart, jend = day_number(d1, m1, y1), day_number(d2, m2, y2)
gauges = par[5:par.index("0")]
prim = gauges[:gauges.index("r")] if "r" in gauges else gauges
res = gauges[gauges.index("r") + 1:] if "r" in gauges else []
sub_lines = open(os.path.join(example, "catchments", name, "subcat.dat")).read().splitlines()
nsub = len(sub_lines) - sub_lines.index("") - 1
raw = open(os.path.join(arch, "raindata", name + ".bin"), "rb").read()
reclen = 16 * max(nsub, 3)
if len(raw) != reclen * (jend - jstart + 2):
    bad.append("subcatchment rainfall file length")
elif struct.unpack("<3i", raw[:12]) != (nsub, jstart, jend):
    bad.append("subcatchment rainfall header")
else:
    def value(stem, day):
        _, _, first, last, vals = series_of[stem]
        return vals[day - first] if first <= day <= last else -99.99
    reserve_days = 0
    for day in range(jstart, jend + 1):
        at = (day - jstart + 1) * reclen
        rec = raw[at:at + 4 * nsub]
        rain = struct.unpack("<%df" % nsub, rec)
        rep = [v for v in (value(g, day) for g in prim) if v > -0.1]
        if rep:
            lo, hi = min(rep), max(rep)
            if any(not (lo - 1e-4 <= r <= hi + 1e-4) for r in rain):
                bad.append("rainfall of %s outside the range of its gauges"
                           % (DAY0 + datetime.timedelta(day)))
                break
        else:
            reserve_days += 1
            rv = [v for v in (value(g, day) for g in res) if v > -0.5]
            if any(abs(r - (rv[0] if rv else 0.0)) > 1e-4 for r in rain):
                bad.append("rainfall of %s, a reserve day" % (DAY0 + datetime.timedelta(day)))
                break
    else:
        if reserve_days < 1:
            bad.append("the example has no day distributed from the reserve gauges")

# The greenness archives against the yearly files.
for ext in ("grn", "rip"):
    raw = open(os.path.join(arch, "grnsdata", name + "." + ext), "rb").read()
    reclen = 16 * max(nsub, 3)
    n, y_first, y_last = struct.unpack("<3i", raw[:12])
    ok = n == nsub and len(raw) == reclen * (y_last - y_first + 2)
    for s in range(1, nsub + 1) if ok else []:
        path = os.path.join(example, "catchments", name, "sc%03d.%s" % (s, ext))
        lines = open(path).read().split("\n")
        for k, l in enumerate(l for l in lines if l):
            at = (k + 1) * reclen + 4 * (s - 1)
            got = struct.unpack("<f", raw[at:at + 4])[0]
            want = float(l[4:11])
            ok = ok and int(l[:4]) == y_first + k and abs(got - want) <= 1e-6 * max(1.0, abs(want))
    if not ok:
        bad.append("greenness archive ." + ext)

for b in bad:
    print("   " + b)
sys.exit(1 if bad else 0)
EOF

# --- the model -------------------------------------------------------------------------------
log="$a/catchments/$name/brimot.log"
check "brimot.log exists" test -f "$log"
if [ -f "$log" ]; then
  stamp='[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}'
  check "brimot.log: title line with its time stamp" grep -qE \
    "^BRIMOT:  Error log\.           $stamp\$" <(sed -n 1p "$log")
  check "brimot.log: catchment line" test "$(sed -n 2p "$log")" = "$title;  20 subcatchments."
  check "brimot.log: empty third line" test -z "$(sed -n 3p "$log")"
fi

# The summary lines with the example's counts: 20 subcatchments; quillap's rainfall file; 3
# observed flow files and 1 salt file; 4 water sites (3 gauged, 1 below the lake), 1 salt site,
# 2 sediment sites, 1 site of every nutrient kind.
out="$a/logs/brimot.txt"
check "brimot reports valid inputs" grep -qF \
  "Finished reading input parameters --- all parameters appear to be valid." "$out"
while IFS= read -r line; do
  check "summary: \"${line#"${line%%[! ]*}"}\"" grep -qxF -- "$line" "$out"
done <<'EOF'
Catchment is Hollowcreek with 20 subcatchments
       Reading rainfall data from 1 (augmented) data file.
       Reading runoff   data from 3 data files.
       Reading saltload data from 1 data file.
       Writing runoff   predictions for 4 subcatchments.
       Writing saltload predictions for 1 subcatchment.
       Writing sediment predictions for 2 subcatchments.
       Writing solub. P predictions for 1 subcatchment.
       Writing total P  predictions for 1 subcatchment.
       Writing nitrate  predictions for 1 subcatchment.
       Writing ammonium predictions for 1 subcatchment.
       Writing total N  predictions for 1 subcatchment.
EOF
check "brimot reports no input error" \
  test -z "$(grep -l 'INPUT ERROR\|FATAL DATA ERROR\|does not exist' "$out")"

# --- the whole run ---------------------------------------------------------------------------
check "brimot ended with exit status 0" grep -qxF \
  "   brimot: exit status 0, console output in logs/brimot.txt" "$tmp/a.out"
check "brimot's closing line" test "$(grep -v '^ *$' "$out" | tail -n 1)" = \
  "Programme terminated normally after successful execution."
check "brimot.log: the count of days without rainfall" grep -qE \
  "^  THERE WERE ([0-9]+|NO) DAYS WITHOUT ANY RAINFALL OBSERVATIONS\$" "$log"

# The files that the parameter file plans, read with a reader of its own: per site of each kind
# a daily and a store file (water also an annual file; a lake in text mode one lake file), text
# or direct-access as the switch says, each with one record a day; the annual files with a
# balance line a year, the TOTAL line (its counts, observed totals, evaporation, rain and store
# changes the sums of the years', to the printed rounding) and the statistics rows of the water
# site and of every other kind's site there, in the end-of-run order of the kinds. Writes the
# warm-up days to $tmp/nwarm.
check "every planned output file exists and is complete" python3 - "$a" "$name" "$tmp/nwarm" <<'EOF'
import datetime, os, re, shlex, struct, sys

run, name, nwarm_file = sys.argv[1:4]
cat = os.path.join(run, "catchments", name)
DAY0 = datetime.date(1900, 12, 31)
raw = open(os.path.join(cat, "brimot.par")).read().splitlines()
par = [l.split() for l in raw]
at = 3
while par[at][0] != "0":  # the rain-gauge files
    at += 1
at += 1
# Kind, extension, values per store record; the site lines of each kind end with a 0, and hold
# the observed file's name in columns 12-31.
kinds = [("flow", "wat", 4), ("salt", "sal", 5), ("seds", "sed", 2), ("phos", "pps", 5),
         ("phot", "ppt", 4), ("nito", "nno", 5), ("nith", "nnh", 5), ("nitt", "nnt", 4),
         ("lake", "lak", 5)]
sites = {}
for kind, _, _ in kinds:
    sites[kind] = []
    while par[at][0] != "0":
        sites[kind].append((int(par[at][0]), raw[at][11:31].strip()))
        at += 1
    at += 1
text = par[at + 1][0] == "a"
open(nwarm_file, "w").write(par[at + 6][1])
d1, m1, y1 = map(int, par[at + 7][:3])
d2, m2, y2 = map(int, par[at + 8][:3])
first = (datetime.date(y1, m1, d1) - DAY0).days
last = (datetime.date(y2, m2, d2) - DAY0).days
nday = last - first + 1
years = list(range(y1, y2 + 1))
bad = []
# The lake names, the last item of the lines of the lake properties file, by link.
lake_names = {}
for l in open(os.path.join(run, "archive", "lakedata", name + ".lak")).read().splitlines()[1:]:
    if l.strip():
        lake_names[int(l.split()[0])] = shlex.split(l)[-1]


def text_records(path, width, values):
    lines = open(path).read().split("\n")
    if lines[-1] != "":
        return "no line end after the last record"
    lines = lines[:-1]
    if len(lines) != nday:
        return "%d records for %d days" % (len(lines), nday)
    for k, l in enumerate(lines, 1):
        if len(l) != 12 + width * values or (int(l[:5]), int(l[5:12])) != (k, first + k - 1):
            return "record %d: %r" % (k, l[:40])
        if "*" in l or re.search(r"nan|inf", l, re.I):
            return "record %d holds asterisks or a non-number" % k
    return None


def direct_store(path, values):
    raw = open(path, "rb").read()
    reclen = 16 * values
    if len(raw) != reclen * (4 + nday):
        return "%d bytes for %d days" % (len(raw), nday)
    if struct.unpack("<2i", raw[2 * reclen:2 * reclen + 4] + raw[3 * reclen:3 * reclen + 4]) != \
            (first, last):
        return "day range records"
    return None


planned = set()
for kind, ext, values in kinds:
    for sub, observed in sites[kind]:
        pre = "sc%03d_" % sub
        if kind == "lake" and text:
            files = {pre + lake_names.get(sub, "?") + ".lak": "lake"}
        else:
            files = {pre + "store." + ext: "store", pre + "daily." + ext: "daily"}
        if kind == "flow":
            files[pre + "annual.wat"] = "annual"
        for f, role in files.items():
            planned.add(f)
            path = os.path.join(cat, f)
            if not os.path.isfile(path):
                bad.append(f + ": missing")
                continue
            why = None
            if role in ("store", "lake"):
                why = text_records(path, 13, values) if text else direct_store(path, values)
            elif role == "daily" and kind == "lake":
                why = None if os.path.getsize(path) == 0 else "a lake's daily file is not empty"
            elif role == "daily":
                if text:
                    why = text_records(path, 23, 29) if observed else text_records(path, 28, 27)
                elif os.path.getsize(path) != 16 * (4 + nday) * (2 if observed else 1):
                    why = "record length"
            if why:
                bad.append(f + ": " + why)
unplanned = sorted(f for f in os.listdir(cat) if re.match(r"sc\d{3}_", f) and f not in planned)
if unplanned:
    bad.append("files no site plans: " + " ".join(unplanned))

labels = [("flow", "water"), ("salt", " salt"), ("seds", " seds"), ("phot", "tot.P"),
          ("phos", "sol.P"), ("nitt", "tot.N"), ("nito", "NO3-N"), ("nith", "NH4-N")]
heading = ("Year      n    Obs.   Pred.  Error  %Error  Evap.   Rain    del-A   del-D   del-B   "
           "del-F   LAI")
stats_heading = ["", "", "DAILY PREDICTION STATISTICS:",
                 "         n  Mean_Obs  Var_Obs     MAE     RMSE     Eff    Month   Ann"]
summed = (11, 41, 49, 57, 65, 73, 81)  # Obs, Evap, Rain, del-A, del-D, del-B, del-F (F8.1)
for sub, _ in sites["flow"]:
    f = "sc%03d_annual.wat" % sub
    if not os.path.isfile(os.path.join(cat, f)):
        continue
    lines = open(os.path.join(cat, f)).read().splitlines()
    if len(lines) < len(years) + 2 + len(stats_heading) or lines[0] != heading:
        bad.append(f + ": heading or length")
        continue
    count, sums = 0, [0.0] * len(summed)
    for k, year in enumerate(years):
        l = lines[1 + k]
        if not l.startswith("%4d " % year):
            bad.append(f + ": no line for %d" % year)
            break
        count += int(l[4:11])
        sums = [s + float(l[c:c + 8]) for s, c in zip(sums, summed)]
    total = lines[1 + len(years)]
    if not total.startswith("TOTAL") or int(total[5:11]) != count:
        bad.append(f + ": TOTAL line or its count of observed days")
        continue
    for c, want in zip(summed, sums):
        if abs(float(total[c:c + 8]) - want) > 0.05 * (len(years) + 1):
            bad.append("%s: TOTAL column %d is %s, the years add up to %.1f"
                       % (f, c + 1, total[c:c + 8].strip(), want))
    stats = lines[2 + len(years):]
    if stats[:len(stats_heading)] != stats_heading:
        bad.append(f + ": statistics heading")
        continue
    want = [lab for kind, lab in labels if any(s == sub for s, _ in sites[kind])]
    rows = [r[:5] for r in stats[len(stats_heading):] if len(r) == 71]
    if [r for r in rows if r in want] != want:
        bad.append("%s: statistics rows %s, want %s" % (f, rows, want))

for b in bad:
    print("   " + b)
print("   %d planned files, %d days, %d years, %s" % (len(planned), nday, len(years),
                                                    "text" if text else "direct-access"))
sys.exit(1 if bad else 0)
EOF

# The console: a catchment balance line a year and the TOTAL line.
check "the console has a catchment balance line for each year 1991-2000" test \
  "$(grep -oE '^(199[1-9]|2000) +[0-9]+ ' "$out" | cut -c1-4 | tr '\n' ' ')" = \
  "1991 1992 1993 1994 1995 1996 1997 1998 1999 2000 "
check "the console has the catchment TOTAL line" grep -qE '^TOTAL +[0-9]+ ' "$out"

# Every water site's daily efficiency, recomputed from its daily file by a script of its own,
# against the statistics lines of the report.
nwarm=$(cat "$tmp/nwarm" 2>/dev/null)
check "the report's daily efficiencies agree with the daily files (warm-up ${nwarm:-?} days)" \
  python3 "$src/tests/stats/daily_efficiency.py" "$a/catchments/$name" "$out" "${nwarm:-0}"

# --- the second run --------------------------------------------------------------------------
products() {
  (cd "$1" && find archive catchments -type f \( -name '*.bin' -o -path 'archive/grnsdata/*.grn' \
    -o -path 'archive/grnsdata/*.rip' -o -name 'dorvix.out' -o -name '*.dat' -o -name '*pc.rai' \
    -o -name 'usedgauges.lst' -o -name 'rejectgauges.lst' -o -name 'brimot.grn' \
    -o -name 'brimot.rip' \) | sort)
}
products "$a" >"$tmp/products.a"
products "$b" >"$tmp/products.b"
check "both runs made the same files ($(wc -l <"$tmp/products.a") binaries and tool products)" \
  cmp -s "$tmp/products.a" "$tmp/products.b"
differing=""
while IFS= read -r f; do
  cmp -s "$a/$f" "$b/$f" || differing="$differing $f"
done <"$tmp/products.a"
check "the two runs' binaries and tool products are byte-identical${differing:+ (not:$differing)}" \
  test -z "$differing"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; brimot's console output of run a:"
  sed 's/^/   | /' "$out"
  exit 1
fi
echo "all checks passed"
