#!/usr/bin/env bash
# Builds Kalmora and kalmora-db (both in build/) and starts Kalmora on the
# texts shipped in data/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKALMORA_TESTS=OFF \
      -DKALMORA_BENCH=OFF >/dev/null
cmake --build "$root/build" --target kalmora kalmora-db -j"$(nproc)" >/dev/null
cd "$root/data"
exec "$root/build/kalmora"
