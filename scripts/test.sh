#!/usr/bin/env bash
# Builds Kalmora with every warning fatal and runs all its tests: unit tests,
# screen tests on the headless driver and end-to-end tests in a pseudo-terminal.
# Extra arguments go to CMake (e.g. -DKALMORA_SANITIZE=ON); BUILD_DIR picks
# the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$root/build-test"}
source "$root/scripts/quietly.sh"
"$root/scripts/install-deps.sh"
build_tests() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKALMORA_WERROR=ON "$@"
    cmake --build "$build" -j"$(nproc)"
}
quietly "Building the tests in ${build#"$root"/}/ ..." build_tests "$@"
# ctest's report without a line per test started or passed: what fails or
# is skipped, with its output, and the summary. On a terminal one line
# counts the tests as they pass.
compact() {
    local line passed=0 tty=false
    [ -t 1 ] && tty=true
    while IFS= read -r line; do
        if [[ $line =~ ^\ *Start\ +[0-9]+: || $line == "Test project "* ]]; then
            continue
        fi
        if [[ $line =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+:.*\ Passed\ +[0-9.]+\ sec$ ]]; then
            passed=$((passed + 1))
            $tty && printf '\r%d passed' "$passed"
            continue
        fi
        $tty && printf '\r\033[K'
        printf '%s\n' "$line"
    done
}
cd "$build"
echo "Running the tests ..."
ctest --output-on-failure -j"$(nproc)" --timeout 300 | compact
