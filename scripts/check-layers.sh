#!/usr/bin/env bash
# Fails when a file includes a header of a layer it must not reach. The
# layers come from the build: LAYERS is the table CMake writes from its link
# lists (build-dir/layers.txt), one line per library folder, then the folders
# and files that it may include. A file belongs to the deepest folder of the
# table that holds it. An include is judged as the path it names, "./",
# "//" and "/./" taken out. Only ui/driver/terminal_driver.cpp includes
# curses, no include climbs out of its folder with ".." or names an absolute
# path, and no file outside tests/ and bench/ includes a header of theirs.
# Usage: check-layers.sh LAYERS [ROOT]
set -uo pipefail
layers=$(realpath "${1:?usage: check-layers.sh LAYERS [ROOT]}") || exit 2
root=${2:-"$(cd "$(dirname "$0")/.." && pwd)"}
[[ -r $layers ]] || { echo "no layer table: $1"; exit 2; }
cd "$root" || exit 2

declare -A allowed_for
folders=()
while read -r folder rest; do
    [[ -z $folder || $folder == \#* ]] && continue
    folders+=("$folder")
    allowed_for[$folder]=$rest
done <"$layers"

# The deepest folder of the table that holds the file.
layer_of() {
    local best="" f
    for f in "${folders[@]}"; do
        [[ $1 == "$f"/* && ${#f} -gt ${#best} ]] && best=$f
    done
    printf '%s' "$best"
}

# The path an include names: "a//b", "a/./b" and "./a" are "a/b", "a/b", "a".
normalised() {
    local p=$1
    while [[ $p == *//* ]]; do p=${p//\/\//\/}; done
    while [[ $p == */./* ]]; do p=${p//\/.\//\/}; done
    while [[ $p == ./* ]]; do p=${p#./}; done
    printf '%s' "$p"
}

status=0
while IFS= read -r file; do
    folder=$(layer_of "$file")
    [[ -n $folder ]] || continue
    while IFS=: read -r line include; do
        path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$include")
        path=$(normalised "$path")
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
        if [[ $path == /* ]]; then
            echo "$file:$line: an include names an absolute path: $path"
            status=1
            continue
        fi
        if [[ $path == tests/* || $path == bench/* ]] && [[ $file != tests/* && $file != bench/* ]]; then
            echo "$file:$line: the program includes a header of the tests or benchmarks: $path"
            status=1
            continue
        fi
        # Headers of no library of the table (the standard library, the tests'
        # own) pass; a header belongs to the deepest folder that holds it.
        owner=$(layer_of "$path")
        [[ -n $owner ]] || grep -qxF "$path" <<<"$(printf '%s\n' "${folders[@]}")" || continue
        ok=false
        for a in $folder ${allowed_for[$folder]}; do
            [[ $path == "$a" || $owner == "$a" ]] && ok=true
        done
        if ! $ok; then
            echo "$file:$line: $folder must not include $path"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(for f in "${folders[@]}"; do [[ -d $f ]] && find "$f" -type f \( -name '*.h' -o -name '*.cpp' \); done 2>/dev/null | sort -u)
exit $status
