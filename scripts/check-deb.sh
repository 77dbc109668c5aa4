#!/usr/bin/env bash
# Builds the Debian package (scripts/build-deb.sh), checks it with lintian
# and, as root, installs it, runs both programs from /, removes it again and
# checks that nothing of it is left. A kalmora package already installed is
# left alone. Usage: check-deb.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$("$root/scripts/build-deb.sh" "${1:-"$root/build-deb"}" | tail -n 1)
echo "lintian ${deb#"$root"/}"
lintian --fail-on error "$deb"
if [ "$(id -u)" != 0 ]; then
    echo "Not root: the package is not installed."
    exit 0
fi
if dpkg-query -W -f='${Status}' kalmora 2>/dev/null | grep -q "ok installed"; then
    echo "A kalmora package is installed already: the package is not tried."
    exit 0
fi

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\./#/#' | grep -v '/$')
dpkg -i "$deb" >/dev/null
trap 'dpkg -r kalmora >/dev/null 2>&1 || true' EXIT
cd /
echo "From /: $(kalmora-db --version), and kalmora opens Spanisch and exits"
kalmora-db list /usr/share/games/kalmora/beispiel.dat >/dev/null
# Alt+E, Enter: the first opening; then "Exit". The log is what it wrote.
log=$(mktemp)
(sleep 1; printf '\033e'; sleep 0.5; printf '\r'; sleep 0.5; printf '\033k\033[B\r'; sleep 1) |
    TERM=xterm-256color LANG=C.UTF-8 script -qfec /usr/games/kalmora "$log" >/dev/null
shown=$(grep -c "1.e4 e5 2.Sf3 Sc6 3.Lb5" "$log" || true)
rm -f "$log"
if [ "$shown" = 0 ]; then
    echo "The installed kalmora did not show the installed text Span" >&2
    exit 1
fi

dpkg -r kalmora >/dev/null
trap - EXIT
left=0
for f in $files; do
    if [ -e "$f" ] || [ -L "$f" ]; then
        echo "Left behind: $f" >&2
        left=1
    fi
done
if dpkg-query -W -f='${Status}' kalmora 2>/dev/null | grep -qv "not-installed"; then
    echo "dpkg still knows kalmora: $(dpkg-query -W -f='${Status}' kalmora)" >&2
    left=1
fi
[ "$left" = 0 ] && echo "Installed, run and removed without a trace"
exit "$left"
