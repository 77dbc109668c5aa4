#!/usr/bin/env bash
# Fails when a file includes a header of a layer it must not reach. The
# layers link one way: ui <- viewer <- games, ui <- openings, all <- app.
#   ui/core     ui/core only          ui/views   ui/core, ui/views
#   ui/driver   ui/core, ui/driver    viewer     ui, viewer
#   openings    ui, openings, app/commands.h
#   games       ui, games, viewer, app/commands.h
#   app         ui, viewer, openings, games, app
#   chess       chess only (the rules of the game, for tools and tests)
# Only ui/driver/terminal_driver.cpp includes curses. No include climbs out
# of its folder with "..". Usage: check-layers.sh [ROOT]
set -uo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root" || exit 2

allowed() { # folder of the including file, included path
    case "$1" in
    ui/core) [[ $2 == ui/core/* ]] ;;
    ui/views) [[ $2 == ui/core/* || $2 == ui/views/* ]] ;;
    ui/driver) [[ $2 == ui/core/* || $2 == ui/driver/* ]] ;;
    viewer) [[ $2 == ui/* || $2 == viewer/* ]] ;;
    openings) [[ $2 == ui/* || $2 == openings/* || $2 == app/commands.h ]] ;;
    games) [[ $2 == ui/* || $2 == games/* || $2 == viewer/* || $2 == app/commands.h ]] ;;
    app) [[ $2 == ui/* || $2 == viewer/* || $2 == openings/* || $2 == games/* || $2 == app/* ]] ;;
    chess) [[ $2 == chess/* ]] ;;
    *) true ;;
    esac
}

status=0
while IFS= read -r file; do
    folder=${file%/*}
    [[ $folder == ui/* ]] || folder=${folder%%/*}
    while IFS=: read -r line include; do
        path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$include")
        if [[ $path =~ (^|/)(n?curses(w)?|term|terminfo)(\.h)?$ || $path == ncursesw/* ]]; then
            if [[ $file != ui/driver/terminal_driver.cpp ]]; then
                echo "$file:$line: only the terminal driver includes curses: $path"
                status=1
            fi
            continue
        fi
        if [[ $path == *..* ]]; then
            echo "$file:$line: an include climbs out of its folder: $path"
            status=1
            continue
        fi
        [[ $path =~ ^(ui|viewer|openings|games|app|chess)/ ]] || continue
        if ! allowed "$folder" "$path"; then
            echo "$file:$line: $folder must not include $path"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find ui viewer openings games app chess -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
exit $status
