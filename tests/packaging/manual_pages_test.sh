#!/usr/bin/env bash
# The manual pages render without a warning, and kalmora-db's names every
# command and option that kalmora-db's own --help gives.
# Usage: manual_pages_test.sh KALMORA_DB KALMORA_DB_PAGE PAGE...
set -uo pipefail
db=$(realpath "$1")
db_page=$2
if ! command -v groff >/dev/null; then
    echo "groff is not installed (scripts/test.sh installs it as root)"
    exit 77
fi
status=0
for page in "${@:2}"; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page: $warnings"
        status=1
    fi
done

text=$(groff -man -Tascii -P-cbou "$db_page" 2>/dev/null)
commands=$("$db" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "kalmora-db --help lists no command"; exit 1; }
for command in $commands --version; do
    grep -qE -- "(^| )$command( |$)" <<<"$text" || {
        echo "$db_page: no $command"
        status=1
    }
    [ "$command" = --version ] && continue
    options=$("$db" "$command" --help | sed -n '1p;/^ /p;/^[^ U]/q' |
        grep -oE '(\[|\| )-{1,2}[a-z][a-z-]*' | sed -E 's/^(\[|\| )//')
    for option in $options; do
        grep -qF -- "$option" <<<"$text" || {
            echo "$db_page: $command's option $option is missing"
            status=1
        }
    done
done
exit $status
