#!/usr/bin/env bash
# The example catchment from raw text records to the model: builds the programs when needed,
# lays out a fresh run tree, converts the raw records with dorvix, builds the subcatchment
# rainfall with quillap, packs the greenness with gelmor and runs the whole simulation of the
# catchment with brimot, then names what the run wrote. Nothing is asked at the console. The
# checked-in sources under examples/hollowcreek are only read.
#
#   bash examples/run.sh [RUN_DIR]
#
# RUN_DIR (default build/example-run) is made afresh: it must not exist, be empty, or hold an
# earlier run of this script. With BRIMOT_BIN set to a directory of built programs nothing is
# built; otherwise the programs are built into build/.
#
# The run tree, as the programs expect it:
#   RUN_DIR/catchments/hollowcreek/   parameter file, descriptions, greenness, quillap's lists;
#                                     brimot's per-site output files and its error log brimot.log
#   RUN_DIR/archive/                  shared data; dorvix works here (dorvix.lst, <kind>data/)
#   RUN_DIR/work/                     working directory of quillap, gelmor and brimot
#   RUN_DIR/logs/                     console output of every step
set -euo pipefail

name=hollowcreek
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
example="$src/examples/$name"
run_dir="${1:-$src/build/example-run}"
marker=".example-run"

fail() {
  echo "run.sh: $*" >&2
  exit 1
}

if [ ! -d "$example/catchments/$name" ] || [ ! -d "$example/archive" ]; then
  fail "the example sources are missing: $example"
fi

# A fresh run tree, never inside the checked-in sources.
run_dir="$(realpath -m "$run_dir")"
case "$run_dir/" in
  "$(realpath "$src/examples")"/*) fail "$run_dir lies inside the example sources" ;;
esac
mkdir -p "$run_dir"
if [ -n "$(ls -A "$run_dir")" ]; then
  [ -f "$run_dir/$marker" ] || fail "$run_dir is not empty and holds no earlier example run"
  find "$run_dir" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
fi
touch "$run_dir/$marker"

# The programs.
if [ -n "${BRIMOT_BIN:-}" ]; then
  bin="$(cd "$BRIMOT_BIN" && pwd)"
else
  bin="$src/build"
  if [ ! -f "$bin/CMakeCache.txt" ]; then
    # The configuration of scripts/test.sh, so that the two commands share one build.
    echo "== configuring $bin"
    cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMOT_WERROR=ON \
      >/dev/null
  fi
  echo "== building the programs in $bin"
  cmake --build "$bin" --target brimot_exe dorvix_exe quillap_exe gelmor_exe
fi
for p in dorvix quillap gelmor brimot; do
  [ -x "$bin/$p" ] || fail "no program $bin/$p"
done

echo "== laying out $run_dir"
cp -R "$example/catchments" "$example/archive" "$run_dir/"
chmod -R u+w "$run_dir"  # a read-only checkout gives read-only copies
mkdir -p "$run_dir/work" "$run_dir/logs"
for kind in rain clim grns soil flow salt seds phos nitr lake; do
  mkdir -p "$run_dir/archive/${kind}data"
done
cat_dir="$run_dir/catchments/$name"
arch="$run_dir/archive"
logs="$run_dir/logs"

# Runs one program in a directory with the console fed from /dev/null (nothing is asked for,
# and a question would meet the end of input instead of waiting). Sets $status.
step() {
  local label=$1 dir=$2 log=$3
  shift 3
  status=0
  (cd "$dir" && "$@" </dev/null >"$log" 2>&1) || status=$?
  echo "   $label: exit status $status, console output in ${log#"$run_dir"/}"
}

require() {
  local log=$1 text=$2
  grep -qF -- "$text" "$log" || {
    cat "$log" >&2
    fail "$(basename "$log" .txt) did not write \"$text\""
  }
}

echo "== dorvix: raw gauge, flow and salt records to series files (in archive/)"
entries=$(grep -c . "$arch/dorvix.lst")
step dorvix "$arch" "$logs/dorvix.txt" "$bin/dorvix"
[ "$status" = 0 ] || { cat "$logs/dorvix.txt" >&2; fail "dorvix failed"; }
require "$logs/dorvix.txt" "Program terminated normally."
require "$logs/dorvix.txt" "$(printf '%3d binary files successfully created out of%3d requested.' \
  "$entries" "$entries")"
if grep -q "INPUT ERROR\|contains no data" "$logs/dorvix.txt"; then
  cat "$logs/dorvix.txt" >&2
  fail "dorvix refused an entry"
fi
echo "   $entries series files; inventory in archive/dorvix.out"

echo "== quillap: subcatchment rainfall from the rain-gauge series"
step quillap "$run_dir/work" "$logs/quillap.txt" "$bin/quillap" "$name"
[ "$status" = 0 ] || { cat "$logs/quillap.txt" >&2; fail "quillap failed"; }
require "$logs/quillap.txt" "Program terminated successfully"
sed -n 's/^[[:space:]]*\(There were.*\|and .*\|A total of.*\)$/   \1/p' "$logs/quillap.txt" |
  tr -d '\t'
# The model's mean annual rainfall of every subcatchment is the one quillap derived.
cp "$arch/climdata/${name}pc.rai" "$arch/climdata/$name.rai"

echo "== gelmor: greenness archives from the yearly files of every subcatchment"
step gelmor "$run_dir/work" "$logs/gelmor.txt" "$bin/gelmor" "$name"
[ "$status" = 0 ] || { cat "$logs/gelmor.txt" >&2; fail "gelmor failed"; }
for f in "$arch/grnsdata/$name.grn" "$arch/grnsdata/$name.rip" "$cat_dir/brimot.grn" \
  "$cat_dir/brimot.rip"; do
  [ -s "$f" ] || fail "gelmor wrote no ${f#"$run_dir"/}"
done

echo "== brimot $name: the whole simulation of the example catchment"
status=0
(cd "$run_dir/work" && timeout 600 "$bin/brimot" "$name" </dev/null >"$logs/brimot.txt" 2>&1) ||
  status=$?
sed 's/^/   | /' "$logs/brimot.txt"
if grep -q "Sanitizer\|runtime error:" "$logs/brimot.txt"; then
  fail "brimot ended abnormally (exit status $status)"
fi
refusal=$(grep -n "INPUT ERROR:\|FATAL DATA ERROR:\|does not exist\|Redefine the input parameters" \
  "$logs/brimot.txt" || true)
if [ -n "$refusal" ]; then
  echo "$refusal" >&2
  fail "brimot refused the example's inputs (see above)"
fi
if [ "$status" != 0 ] || ! grep -qx "Programme terminated normally after successful execution." \
  "$logs/brimot.txt"; then
  fail "brimot did not end its run normally (exit status $status)"
fi
echo "   brimot: exit status $status, console output in ${logs#"$run_dir"/}/brimot.txt"

echo "== what the run wrote"
echo "   The annual balances, the run summary and the fit statistics: on the console above."
echo "   Per-site files in ${cat_dir#"$run_dir"/}/ (daily series, daily stores, annual balances;"
echo "   text or direct-access as the parameter file's switch says):"
files=$(cd "$cat_dir" && find . -maxdepth 1 -name 'sc[0-9][0-9][0-9]_*' | sed 's|^\./||' | sort)
[ -n "$files" ] || fail "brimot wrote no per-site file"
echo "$files" | fmt -w 88 | sed 's/^/     /'
[ -f "$cat_dir/brimot.log" ] || fail "brimot wrote no error log"
echo "   The error log (days without rainfall data and their count):" \
  "${cat_dir#"$run_dir"/}/brimot.log"
echo "== done: $run_dir"
