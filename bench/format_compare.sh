#!/usr/bin/env bash
# Times the formatted text engine (bench_format) and gfortran's formatted WRITE/READ of the same
# records (format_gfortran.f90) in one run, and prints fields per second and the ratio.
#   bench/format_compare.sh            # builds in build-bench/
#   BUILD_DIR=build-x bench/format_compare.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
case "$build" in /*) ;; *) build=$root/$build ;; esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" bench_format >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -O2 -o "$tmp/format_gfortran" "$root/bench/format_gfortran.f90"

"$build/bench_format" --benchmark_filter='^BM_(WriteF13_2|WriteG15_7E2|ReadListReals|ReadF13_2)$' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null | grep '_median"' >"$tmp/cpp.csv"
"$tmp/format_gfortran" >"$tmp/gfortran.txt"

printf '%-16s %14s %14s %8s\n' benchmark 'engine Mf/s' 'gfortran Mf/s' ratio
awk -F, 'NR == FNR { gsub(/"/, "", $1); sub(/^BM_/, "", $1); sub(/_median$/, "", $1);
                     cpp[$1] = $7 / 1e6; next }
         { printf "%-16s %14.2f %14.2f %7.1fx\n", $1, cpp[$1], $2, cpp[$1] / $2 }' \
  "$tmp/cpp.csv" FS=' ' "$tmp/gfortran.txt"
