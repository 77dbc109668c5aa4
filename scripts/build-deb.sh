#!/usr/bin/env bash
# Builds Kalmora's Debian package in the given folder (default build-deb/):
# a Release build for the prefix /usr, with the C library linked shared so
# that the system's updates of it reach the program, packed by cpack.
# Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-deb"}
source "$root/scripts/quietly.sh"
KALMORA_WITH_PACKAGING=1 "$root/scripts/install-deps.sh" build
build_package() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DKALMORA_STATIC=OFF -DKALMORA_TESTS=OFF -DKALMORA_BENCH=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
    # What the package holds, and only that: the maintainers' tools stay out.
    cmake --build "$build" --target kalmora kalmora-db kalmora_packaging_files -j"$(nproc)"
    rm -f "$build"/kalmora_*.deb
    (cd "$build" && cpack -G DEB)
}
quietly "Building the Debian package in ${build#"$root"/}/ ..." build_package
ls "$build"/kalmora_*.deb
