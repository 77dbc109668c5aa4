#!/usr/bin/env bash
# The tidy check against a stand-in run-clang-tidy: only a run that checked
# every file of the tree and found nothing passes; a finding fails it, and
# so does a tool that did not start, crashed or skipped files.
# Usage: tidy_check_test.sh CHECK_SCRIPT
set -uo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/tree"
build="$scratch/build"
mkdir -p "$root/ui/core" "$root/games" "$build" "$scratch/bin"
cat >"$build/compile_commands.json" <<JSON
[
{ "directory": "$build", "command": "c++ -c $root/ui/core/geometry.cpp", "file": "$root/ui/core/geometry.cpp" },
{ "directory": "$build", "command": "c++ -c $root/games/search.cpp", "file": "$root/games/search.cpp" },
{ "directory": "$build", "command": "c++ -c $root/newlib/reader.cpp", "file": "$root/newlib/reader.cpp" },
{ "directory": "$build", "command": "c++ -c $root/build-x/made.cpp", "file": "$root/build-x/made.cpp" }
]
JSON
# The stand-in prints what STUB_OUTPUT holds ("@" for the tree) and exits
# with STUB_STATUS.
cat >"$scratch/bin/run-clang-tidy" <<'STUB'
#!/usr/bin/env bash
printf '%b' "${STUB_OUTPUT//@/$STUB_ROOT}"
exit "$STUB_STATUS"
STUB
chmod +x "$scratch/bin/run-clang-tidy"

# Every source of the tree counts, in a folder of its own too; what a build
# folder holds does not.
two='clang-tidy-14 -p=b -quiet @/ui/core/geometry.cpp\nclang-tidy-14 -p=b -quiet @/games/search.cpp\n'
ran="${two}clang-tidy-14 -p=b -quiet @/newlib/reader.cpp\n"
finding='@/games/search.cpp:3:5: error: a finding [bugprone-x,-warnings-as-errors]\n'
failures=0
# expected status, tool's status, tool's output
while IFS='|' read -r expect status output; do
    [[ -z $expect || $expect == \#* ]] && continue
    STUB_OUTPUT=$output STUB_STATUS=$status STUB_ROOT=$root PATH="$scratch/bin:$PATH" \
        bash "$check" "$build" "$root" >/dev/null 2>&1
    got=$?
    if [[ $got != "$expect" ]]; then
        echo "expected status $expect, got $got: tool exits $status printing: $output"
        failures=$((failures + 1))
    fi
done <<CASES
0|0|$ran
1|1|$ran$finding
1|0|$ran$finding
2|127|
2|127|bash: clang-tidy-14: command not found\n
2|1|Unable to run clang-tidy.\n
2|0|
2|0|clang-tidy-14 -p=b -quiet @/ui/core/geometry.cpp\n
2|1|$ran@/games/search.cpp: terminated by signal 11\n
2|0|$two
CASES

if ((failures > 0)); then
    echo "$failures case(s) wrong"
    exit 1
fi
echo "the tidy check failed every run that did not check the whole tree cleanly"
