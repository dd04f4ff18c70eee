#!/usr/bin/env bash
# An outside optimiser's view of the model on the example catchment: a shell loop writes
# "simplex.fit", runs `brimot x x<catchment> y x<report>` with the console input closed and
# reads the first value of "objfun.tmp", 20 times: ten parameter sets, each run twice.
#   - every run ends with status 0 and leaves one whole "objfun.tmp" (no temporary beside it);
#   - its first value is a finite number, the same for the same parameters and different for
#     different ones;
#   - a run whose "simplex.fit" cannot be read ends with a non-zero status and leaves no
#     "objfun.tmp".
# Needs BRIMOT_BIN (the built programs) and BRIMOT_SOURCE_DIR; builds nothing; writes only
# under a temporary directory that it removes.
set -uo pipefail

: "${BRIMOT_BIN:?BRIMOT_BIN must name the directory of the built programs}"
: "${BRIMOT_SOURCE_DIR:?BRIMOT_SOURCE_DIR must name the source directory}"
name=hollowcreek
bin="$(cd "$BRIMOT_BIN" && pwd)"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The run tree of the example (its own simulation run is not looked at here).
if ! BRIMOT_BIN="$bin" bash "$BRIMOT_SOURCE_DIR/examples/run.sh" "$tmp/run" >"$tmp/layout.txt" 2>&1; then
  cat "$tmp/layout.txt"
  echo "FAIL the example's run tree could not be laid out"
  exit 1
fi
work="$tmp/run/work"
par="$tmp/run/catchments/$name/brimot.par"

# The model parameters follow the end-date line: the fifth line after the three switch lines.
end_line=$(grep -n "end date" "$par" | head -1 | cut -d: -f1)
[ -n "$end_line" ] || { echo "FAIL no end-date line in $par"; exit 1; }
tail -n +"$((end_line + 1))" "$par" >"$tmp/parameters"
ks_line=$(grep -n "Ks_A" "$tmp/parameters" | head -1 | cut -d: -f1)
[ -n "$ks_line" ] || { echo "FAIL no Ks_A line among the model parameters"; exit 1; }

# simplex.fit with Ks_A set to $1.
write_simplex() {
  awk -v n="$ks_line" -v v="$1" 'NR == n { printf "%s                     Ks_A\n", v; next } { print }' \
    "$tmp/parameters" >"$work/simplex.fit"
}

# One optimisation run; sets $objective to the first value of objfun.tmp, or to nothing.
run_once() {
  local status=0
  objective=""
  (cd "$work" && timeout 600 "$bin/brimot" x "x$name" y "xreport.txt" <&- >"$tmp/console.txt" 2>&1) ||
    status=$?
  if [ "$status" != 0 ]; then
    fail "brimot ended with status $status"
    sed 's/^/   | /' "$tmp/console.txt" "$work/report.txt" 2>/dev/null | tail -20
    return
  fi
  if [ -n "$(find "$work" -maxdepth 1 -name 'objfun.tmp?*' -print -quit)" ]; then
    fail "a temporary file was left beside objfun.tmp"
  fi
  [ -f "$work/objfun.tmp" ] || { fail "no objfun.tmp"; return; }
  objective=$(awk 'NR == 1 { print $1; exit }' "$work/objfun.tmp")
}

declare -a value
values=(6.0 8.0 10.0 12.0 14.0 16.0 18.0 20.0 22.0 24.0)
for round in 1 2; do
  for k in "${!values[@]}"; do
    write_simplex "${values[$k]}"
    run_once
    v=$objective
    if ! [[ "$v" =~ ^-?[0-9]+\.[0-9]+(E[-+]?[0-9]+)?$ ]]; then
      fail "run $round of Ks_A = ${values[$k]}: the objective '$v' is not a number"
      continue
    fi
    if [ "$round" = 1 ]; then
      value[$k]=$v
    elif [ "${value[$k]}" != "$v" ]; then
      fail "Ks_A = ${values[$k]} gave ${value[$k]} and then $v"
    fi
    echo "ok   run $round, Ks_A = ${values[$k]}: objective $v"
  done
done
distinct=$(printf '%s\n' "${value[@]}" | sort -u | wc -l)
if [ "$distinct" != "${#values[@]}" ]; then
  fail "${#values[@]} parameter sets gave only $distinct different objectives"
else
  echo "ok   ${#values[@]} parameter sets, ${#values[@]} different objectives"
fi

# A run that fails writes no objective file.
echo "not a parameter" >"$work/simplex.fit"
status=0
(cd "$work" && timeout 600 "$bin/brimot" x "x$name" y "xreport.txt" <&- >"$tmp/console.txt" 2>&1) ||
  status=$?
if [ "$status" = 0 ]; then
  fail "a run with an unreadable simplex.fit ended with status 0"
elif [ -e "$work/objfun.tmp" ]; then
  fail "a failed run left objfun.tmp"
else
  echo "ok   a failed run (status $status) leaves no objfun.tmp"
fi

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all passed"
