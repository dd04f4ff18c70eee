#!/usr/bin/env bash
# Optimisation runs per second of the example catchment, one process after another, as an
# outside optimiser calls the model: lays out the example's run tree with examples/run.sh, writes
# "simplex.fit" from the parameter file's model parameters and runs
# `brimot x xhollowcreek y xreport.txt` with the console input closed RUNS times.
#
#   bash bench/optimiser_runs.sh [RUNS]
#
# RUNS defaults to 50. With BRIMOT_BIN set to a directory of built programs nothing is built;
# otherwise a Release build is made in build-release/. Writes only under a temporary directory
# that it removes. Every run must end with status 0 and leave "objfun.tmp".
set -euo pipefail

src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-50}"
name=hollowcreek
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "optimiser_runs.sh: RUNS must be a positive count" >&2; exit 1; }

if [ -n "${BRIMOT_BIN:-}" ]; then
  bin="$(cd "$BRIMOT_BIN" && pwd)"
else
  bin="$src/build-release"
  [ -f "$bin/CMakeCache.txt" ] ||
    cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$bin" -j4 --target brimot_exe dorvix_exe quillap_exe gelmor_exe >/dev/null
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

if ! BRIMOT_BIN="$bin" bash "$src/examples/run.sh" "$tmp/run" >"$tmp/layout.txt" 2>&1; then
  cat "$tmp/layout.txt" >&2
  echo "optimiser_runs.sh: the example's run tree could not be laid out" >&2
  exit 1
fi
work="$tmp/run/work"
par="$tmp/run/catchments/$name/brimot.par"

# simplex.fit: the model parameters, which follow the end-date line.
end_line=$(grep -n "end date" "$par" | head -1 | cut -d: -f1)
[ -n "$end_line" ] || { echo "optimiser_runs.sh: no end-date line in $par" >&2; exit 1; }
tail -n +"$((end_line + 1))" "$par" >"$work/simplex.fit"

one_run() {
  (cd "$work" && "$bin/brimot" x "x$name" y "xreport.txt" <&- >"$tmp/console.txt" 2>&1) || {
    echo "optimiser_runs.sh: brimot ended with status $?" >&2
    tail -20 "$tmp/console.txt" "$work/report.txt" >&2 2>/dev/null || true
    exit 1
  }
  [ -f "$work/objfun.tmp" ] || { echo "optimiser_runs.sh: no objfun.tmp" >&2; exit 1; }
}

one_run # warms the file cache
t0=$(date +%s.%N)
for ((k = 0; k < runs; k++)); do one_run; done
t1=$(date +%s.%N)

awk -v n="$runs" -v t0="$t0" -v t1="$t1" 'BEGIN {
  s = t1 - t0
  printf "%d optimisation runs in %.3f s: %.1f runs per second, %.1f ms per run\n", n, s, n / s, 1000 * s / n
}'
echo "objective of the last run: $(awk 'NR == 1 { print $1; exit }' "$work/objfun.tmp")"
