#!/usr/bin/env bash
# Installs the Debian packages Kalmora needs to build and test, when they are
# missing. As root it installs them; otherwise it prints the line to run.
set -euo pipefail

# pgn-extract (in /usr/games) is the PGN program that kalmora-db's tests check against.
packages=(cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev
          libvterm-dev pgn-extract)
# For the test suite (scripts/test.sh): ChessX on a virtual screen reads
# kalmora-db's PGN, and the test copies what it shows with xdotool and xclip;
# installed without recommends.
peers=()
if [ "${KALMORA_WITH_CHESSX:-0}" = 1 ]; then
    peers=(chessx xvfb xauth xdotool xclip)
fi
if [ "${KALMORA_WITH_CLANG:-0}" = 1 ]; then
    packages+=(clang libclang-rt-dev)
fi
if [ "${KALMORA_WITH_TIDY:-0}" = 1 ]; then
    packages+=(clang-tidy)
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
missing_peers=()
for p in "${peers[@]}"; do
    installed "$p" || missing_peers+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_peers[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]} ${missing_peers[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq "${missing[@]}" >/dev/null
    [ ${#missing_peers[@]} -eq 0 ] ||
        apt-get install -y -qq --no-install-recommends "${missing_peers[@]}" >/dev/null
elif [ ${#missing[@]} -gt 0 ]; then
    echo "Kalmora needs these packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
else
    # The tests that need them say so and skip.
    echo "The ChessX test needs: sudo apt-get install --no-install-recommends ${missing_peers[*]}" >&2
fi
