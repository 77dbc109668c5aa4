#!/usr/bin/env bash
# Installs the Debian packages Kalmora needs, when they are missing. As root
# it installs them; otherwise it prints the line to run.
# Usage: install-deps.sh [build|test]
#   build: what building and running the program needs (scripts/run.sh)
#   test:  that and what the tests need (the default)
set -euo pipefail
what=${1:-test}
peers=()

# The compiler, CMake and the terminal descriptions' development files.
packages=(cmake g++ make pkg-config libncurses-dev)
if [ "$what" = test ]; then
    # pgn-extract (in /usr/games) is the PGN program that kalmora-db's tests
    # check against; groff checks the manual pages; acl and attr (setfacl,
    # getfattr) set up and look at what a save keeps of a file.
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev pgn-extract groff-base
               acl attr)
    # On a virtual X screen: the program in a real xterm, keys sent by
    # xdotool; ChessX reading kalmora-db's PGN, what it shows copied with
    # xclip. Installed without the recommended packages, and where they
    # cannot be, the tests that need them say so and are skipped.
    peers=(xvfb xterm xdotool chessx xauth xclip)
fi
if [ "${KALMORA_WITH_CLANG:-0}" = 1 ]; then
    packages+=(clang libclang-rt-dev)
fi
if [ "${KALMORA_WITH_TIDY:-0}" = 1 ]; then
    packages+=(clang-tidy)
fi
if [ "${KALMORA_WITH_PACKAGING:-0}" = 1 ]; then
    packages+=(dpkg-dev file lintian)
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
        apt-get install -y -qq --no-install-recommends "${missing_peers[@]}" >/dev/null ||
        echo "Could not install ${missing_peers[*]}: the tests that need them are skipped" >&2
elif [ ${#missing[@]} -eq 0 ]; then
    # The test that needs them says so and is skipped.
    echo "The xterm and ChessX tests need:" \
        "sudo apt-get install --no-install-recommends ${missing_peers[*]}" >&2
else
    echo "Kalmora needs these packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
