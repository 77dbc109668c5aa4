#!/usr/bin/env bash
# Runs clang-tidy over every source file of the tree with the checks in
# .clang-tidy and prints each finding once; fails when there is any, and
# when clang-tidy did not check every file (scripts/tidy-check.sh).
# TIDY_BUILD_DIR picks the folder for the compile commands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TIDY_BUILD_DIR:-"$root/build-tidy"}
KALMORA_WITH_CLANG=1 KALMORA_WITH_TIDY=1 "$root/scripts/install-deps.sh"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
exec "$root/scripts/tidy-check.sh" "$build" "$root"
