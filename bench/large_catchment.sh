#!/usr/bin/env bash
# A large catchment generated outside the source tree and prepared by the tools, with the wall
# time and peak memory of every step: generate.py, dorvix, quillap, gelmor, then brimot on the
# result twice: an optimisation run (unattended, report to a file, no output files) and a whole
# simulation run with every per-site output file.
#
#   bash bench/large_catchment.sh [WORK_DIR]
#
# Size from the environment: NSUB (default 999, the most that three-digit subcatchment file
# names allow), YEARS (30), GAUGES (100). WORK_DIR must not exist or be empty, and is kept;
# without it a temporary directory is used and removed. With BRIMOT_BIN set to a directory of
# built programs nothing is built; otherwise they are built into build/.
set -euo pipefail

src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
nsub="${NSUB:-999}"
years="${YEARS:-30}"
gauges="${GAUGES:-100}"
name=bigriver

if [ $# -ge 1 ]; then
  work="$(realpath -m "$1")"
  case "$work/" in
    "$(realpath "$src")"/*)
      echo "large_catchment.sh: $work lies inside the source tree" >&2
      exit 1
      ;;
  esac
  mkdir -p "$work"
  [ -z "$(ls -A "$work")" ] || { echo "large_catchment.sh: $work is not empty" >&2; exit 1; }
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

if [ -n "${BRIMOT_BIN:-}" ]; then
  bin="$(cd "$BRIMOT_BIN" && pwd)"
else
  bin="$src/build"
  [ -f "$bin/CMakeCache.txt" ] ||
    cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$bin" --target brimot_exe dorvix_exe quillap_exe gelmor_exe >/dev/null
fi

timer=""
if /usr/bin/time -f "%e" true >/dev/null 2>&1; then
  timer=/usr/bin/time
else
  echo "(no GNU /usr/bin/time: peak memory is not measured)"
fi

mkdir -p "$work/logs"
printf '%-34s %10s %12s %7s\n' "step" "wall (s)" "peak (MiB)" "status"
# Runs one step in a directory, console from /dev/null, output to its log.
measure() {
  local key=$1 label=$2 dir=$3
  shift 3
  local log="$work/logs/$key.txt" stats="$work/logs/$key.time" status=0 wall peak
  local t0 t1
  t0=$(date +%s.%N)
  if [ -n "$timer" ]; then
    (cd "$dir" && "$timer" -f "%e %M" -o "$stats" "$@" </dev/null >"$log" 2>&1) || status=$?
    # The last line: GNU time puts a note on a non-zero exit status before it.
    read -r wall peak < <(tail -n 1 "$stats") || true
    peak=$(awk -v k="${peak:-0}" 'BEGIN { printf "%.1f", k / 1024 }')
  else
    (cd "$dir" && "$@" </dev/null >"$log" 2>&1) || status=$?
    t1=$(date +%s.%N)
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
    peak="-"
  fi
  printf '%-34s %10s %12s %7s\n' "$label" "$wall" "$peak" "$status"
  last_status=$status
}

measure generate "generate ($nsub subc., $years y, $gauges g.)" "$work" \
  python3 "$src/examples/generate.py" --name "$name" --subcatchments "$nsub" --years "$years" \
  --gauges "$gauges" "$work/tree"
[ "$last_status" = 0 ] || { cat "$work/logs/generate.txt"; exit 1; }
tree="$work/tree"
mkdir -p "$tree/work"
for kind in rain clim grns soil flow salt seds phos nitr lake; do
  mkdir -p "$tree/archive/${kind}data"
done

measure dorvix dorvix "$tree/archive" "$bin/dorvix"
[ "$last_status" = 0 ] || { tail -20 "$work/logs/dorvix.txt"; exit 1; }
measure quillap quillap "$tree/work" "$bin/quillap" "$name"
[ "$last_status" = 0 ] || { tail -20 "$work/logs/quillap.txt"; exit 1; }
cp "$tree/archive/climdata/${name}pc.rai" "$tree/archive/climdata/$name.rai"
measure gelmor gelmor "$tree/work" "$bin/gelmor" "$name"
[ "$last_status" = 0 ] || { tail -20 "$work/logs/gelmor.txt"; exit 1; }
measure brimot_fit "brimot (optimisation run)" "$tree/work" "$bin/brimot" x "x$name" 0 \
  xreport.txt
fit_status=$last_status
measure brimot "brimot (simulation, output files)" "$tree/work" "$bin/brimot" "$name"

echo
echo "inputs: $(grep -c . "$tree/archive/dorvix.lst") raw records," \
  "$(du -sh "$tree/archive/raindata" | cut -f1) in raindata/"
echo "quillap: $(grep -o 'total of *[0-9]* days' "$work/logs/quillap.txt" | head -1)," \
  "subcatchment rainfall file $(du -h "$tree/archive/raindata/$name.bin" | cut -f1)"
echo "brimot, optimisation run: exit status $fit_status," \
  "$(grep -c '^[12][0-9][0-9][0-9] ' "$tree/work/report.txt" 2>/dev/null || echo 0) annual lines" \
  "in work/report.txt"
echo "brimot, simulation run: $(grep -v '^ *$' "$work/logs/brimot.txt" | tail -1)"
echo "  $(find "$tree/catchments/$name" -maxdepth 1 -name 'sc[0-9][0-9][0-9]_*' | wc -l)" \
  "per-site files, $(du -ch "$tree/catchments/$name"/sc[0-9][0-9][0-9]_* | tail -1 | cut -f1)"
[ $# -ge 1 ] && echo "kept: $work"
exit 0
