#!/usr/bin/env bash
# Runs run-clang-tidy over every source file of the tree in the compile
# commands of BUILD and prints each finding once. Fails closed: a finding
# fails it (status 1), and so does a run that did not check every file, a
# tool that did not start, crashed or failed without a finding (status 2).
# Usage: tidy-check.sh BUILD [ROOT]
set -uo pipefail
build=$(realpath "${1:?usage: tidy-check.sh BUILD [ROOT]}") || exit 2
root=$(realpath "${2:-"$(dirname "$0")/.."}") || exit 2
# Every source of the tree, whatever its folder, but none of a build folder
# (build*/, where the build writes what it generates).
sources='(?!build)'
database="$build/compile_commands.json"
# The folders as patterns: a "." or "+" in them stands for itself.
quote() { sed 's/[.+*?^$(){}|[]/\\&/g' <<<"$1"; }
root_re=$(quote "$root")
build_re=$(quote "$build")
[[ -r $database ]] || { echo "tidy: no compile commands in $build" >&2; exit 2; }

# The files the run must check: every one of the tree in the compile commands.
expected=$(grep -oE "\"file\": \"$root_re/[^\"]*\"" "$database" | grep -vE "\"$root_re/build" |
    sort -u | wc -l)
if ((expected == 0)); then
    echo "tidy: no file of $root in $database" >&2
    exit 2
fi

log="$build/tidy-output.txt"
report="$build/tidy-findings.txt"
run-clang-tidy -p "$build" -quiet -j"$(nproc)" "^$root_re/$sources" >"$log" 2>&1
status=$?

# Headers are reached both through their folder and through the build tree's
# include roots; a finding is counted once, under the source tree's name.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
    sed -E "s#^$build_re/include/[a-z_0-9]+/#$root/#; s#^$root_re/##" |
    sort -u >"$report"
findings=$(wc -l <"$report")
# run-clang-tidy prints each command it ran, the file last.
checked=$(grep -E "^[^ ]*clang-tidy[^ ]* .* $root_re/[^ ]*$" "$log" | awk '{print $NF}' |
    grep -vE "^$root_re/build" |
    sort -u | wc -l)

if ((findings > 0)); then
    cat "$report"
    echo "clang-tidy: $findings findings" >&2
    exit 1
fi
if ((status != 0 || checked != expected)); then
    tail -n 20 "$log" >&2
    echo "clang-tidy did not check the tree: status $status, $checked of $expected files" >&2
    exit 2
fi
echo "clang-tidy: no findings in $checked files"
