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

# Its files, and its folders that are not there before it.
paths=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\./#/#; s#/$##' | grep -v '^$')
files=
for p in $paths; do
    [ -e "$p" ] || files+=" $p"
done
dpkg -i "$deb" >/dev/null
session=
trap '[ -z "$session" ] || kill "$session" 2>/dev/null; dpkg -r kalmora >/dev/null 2>&1 || true' EXIT
cd /
echo "From /: $(kalmora-db --version), and kalmora opens Spanisch and exits"
kalmora-db list /usr/share/games/kalmora/beispiel.dat >/dev/null
# Alt+E, Enter: the first opening; then "Exit". Each key goes once the
# screen shows what it needs; the log is what the program wrote.
log=$(mktemp)
keys=$(mktemp -u)
mkfifo "$keys"
TERM=xterm-256color LANG=C.UTF-8 timeout 60 script -qfec /usr/games/kalmora "$log" <"$keys" \
    >/dev/null &
session=$!
exec 3>"$keys"
shows() {
    for _ in $(seq 100); do
        grep -q "$1" "$log" && return 0
        sleep 0.1
    done
    echo "The installed kalmora did not show $1" >&2
    return 1
}
shows tenbank # "D~a~tenbank": the menu bar is up
printf '\033e' >&3
shows Italienisch
printf '\r' >&3
shows "1.e4 e5 2.Sf3 Sc6 3.Lb5"
printf '\033k\033[B\r' >&3
exec 3>&-
wait "$session"
session=
rm -f "$log" "$keys"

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
