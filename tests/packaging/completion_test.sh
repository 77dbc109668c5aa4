#!/usr/bin/env bash
# kalmora-db's bash completion: commands, each command's options, the values
# an option takes, folders where a folder is wanted and files elsewhere.
# Usage: completion_test.sh KALMORA_DB COMPLETION
set -uo pipefail
db=$(realpath "$1")
source "$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir partien
touch meine.dat

status=0
# The words typed (the last one being completed) and what is offered, sorted.
check() {
    local expected=$1
    shift
    COMP_WORDS=("$db" "$@")
    COMP_CWORD=$#
    _kalmora_db
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    if [ "$got" != "$expected " ]; then
        echo "kalmora-db $*<TAB>: got '$got', expected '$expected '"
        status=1
    fi
}
check "--help --version check export import list openings stats" ""
check "--help --version" "--"
check "stats" "st"
check "--force" import a.pgn b.dat --f
check "--games-dir --help" export x.dat --
check "--help --texts-dir -o" openings -
check "eco opening year" stats meine.dat --by ""
check "partien" export meine.dat --games-dir ""
check "meine.dat partien" list ""
check "meine.dat" export meine.dat -o m
exit $status
