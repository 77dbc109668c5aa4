#!/usr/bin/env bash
# Builds Kalmora for speed and measures it against less, dialog --textbox and
# mcview in pseudo-terminals of 80x25, 200x60 and 300x100, keys 30 ms apart,
# counts its and less's instructions and pages touched per Down, and times
# the games database's save against dd (see docs/PERFORMANCE.md). As root it
# installs the peers and valgrind first; otherwise it prints the line to
# run. Optional argument: the number of runs (3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
peers=(less dialog mc valgrind)
missing=()
for p in "${peers[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "The benchmark needs: sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKALMORA_TESTS=OFF >/dev/null
cmake --build "$build" --target kalmora peer_bench kalmora_bench db_bench -j"$(nproc)" >/dev/null
"$build/bench/kalmora_bench"
"$build/bench/db_bench" "$build/kalmora" 9
"$build/bench/peer_bench" "$build/kalmora" "${1:-3}"
