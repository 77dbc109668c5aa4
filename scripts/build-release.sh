#!/usr/bin/env bash
# Builds the Release configuration of Kalmora and kalmora-db in the given
# folder (default build/), printing what CMake and the compiler say.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKALMORA_TESTS=OFF -DKALMORA_BENCH=OFF
cmake --build "$build" --target kalmora kalmora-db -j"$(nproc)"
