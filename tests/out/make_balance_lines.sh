#!/bin/sh
# Writes balance_line_expected.txt from balance_line_cases.txt with gfortran.
set -e
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -o "$tmp/balance_lines" "$here/balance_lines.f90"
"$tmp/balance_lines" "$here/balance_line_cases.txt" "$here/balance_line_expected.txt"
