#!/usr/bin/env bash
# Builds everything in build/ and runs the tests. examples/run.sh configures build/ with the same
# options when it makes it, so that neither command rebuilds what the other built.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMOT_WERROR=ON "$@"
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)"
