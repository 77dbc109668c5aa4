#!/usr/bin/env bash
# Runs clang-tidy over every source file of the tree with the checks in
# .clang-tidy and prints each finding once; fails when there is any.
# TIDY_BUILD_DIR picks the folder for the compile commands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TIDY_BUILD_DIR:-"$root/build-tidy"}
KALMORA_WITH_CLANG=1 KALMORA_WITH_TIDY=1 "$root/scripts/install-deps.sh"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
folders='(ui|app|viewer|openings|games|chess|kalmora_db|base|files|tests|bench|tools)/|main\.cpp'
report="$build/tidy-findings.txt"
# Headers are reached both through their folder and through the build tree's
# include roots; a finding is counted once, under the source tree's name.
run-clang-tidy -p "$build" -quiet -j"$(nproc)" "^$root/($folders)" 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' |
    grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
    sed -E "s#^$build/include/[a-z_0-9]+/#$root/#; s#^$root/##" |
    sort -u >"$report" || true
count=$(wc -l <"$report")
if [ "$count" -ne 0 ]; then
    cat "$report"
    echo "clang-tidy: $count findings" >&2
    exit 1
fi
echo "clang-tidy: no findings"
