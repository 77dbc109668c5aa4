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
# What is offered for the words typed (the last being completed), sorted:
# exactly the given words (is), or at least them (has), since commands and
# options come and go with kalmora-db's --help.
offered() {
    COMP_WORDS=("$db" "$@")
    COMP_CWORD=$#
    _kalmora_db
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
}
is() {
    local expected=$1 got
    shift
    got=$(offered "$@")
    if [ "$got" != "$expected " ]; then
        echo "kalmora-db $*<TAB>: got '$got', expected '$expected '"
        status=1
    fi
}
has() {
    local expected=$1 got word
    shift
    got=" $(offered "$@")"
    for word in $expected; do
        if [[ $got != *" $word "* ]]; then
            echo "kalmora-db $*<TAB>: got '$got', without '$word'"
            status=1
        fi
    done
}
has "--help --version check export import list openings stats" ""
is "--help --version" "--"
is "stats" "st"
is "--force" import a.pgn b.dat --f
has "--append --force --games-dir --help" import a.pgn b.dat --
has "--games-dir --help -o" export x.dat -
has "--help --texts-dir -o" openings -
is "eco opening year" stats meine.dat --by ""
is "partien" export meine.dat --games-dir ""
is "meine.dat partien" list ""
is "meine.dat" export meine.dat -o m
is "meine.dat partien" import a.pgn b.dat --append ""
exit $status
