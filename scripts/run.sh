#!/usr/bin/env bash
# Builds Kalmora and kalmora-db (both in build/) and starts Kalmora on the
# texts shipped in data/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/quietly.sh"
"$root/scripts/install-deps.sh" build
quietly "Building kalmora and kalmora-db in build/ ..." "$root/scripts/build-release.sh" "$root/build"
cd "$root/data"
exec "$root/build/kalmora"
