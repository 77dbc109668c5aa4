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
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
