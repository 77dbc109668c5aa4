#!/usr/bin/env bash
# The layer check on small trees: each wrong include must fail it, each
# allowed one must pass, against the layer table the build wrote.
# Usage: check_layers_test.sh CHECK_SCRIPT LAYERS
set -uo pipefail
check=$1
layers=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expectation, file, include line
while IFS='|' read -r expect file include; do
    [[ -z $expect || $expect == \#* ]] && continue
    tree="$scratch/case"
    rm -rf "$tree"
    mkdir -p "$tree/ui/core" "$tree/app" "$(dirname "$tree/$file")"
    printf '%s\n' "$include" >"$tree/$file"
    if bash "$check" "$layers" "$tree" >/dev/null; then got=pass; else got=fail; fi
    if [[ $got != "$expect" ]]; then
        echo "expected $expect, got $got: $file: $include"
        failures=$((failures + 1))
    fi
done <<'CASES'
fail|ui/core/geometry.h|#include "ui/views/view.h"
fail|ui/views/view.cpp|#include "app/commands.h"
fail|ui/views/view.cpp|#include <ncurses.h>
fail|ui/driver/headless_driver.cpp|#include <curses.h>
fail|ui/driver/input_decoder.cpp|#include "ui/views/group.h"
fail|viewer/text_window.cpp|#include "games/game_record.h"
fail|openings/catalogue.cpp|#include "app/opening_app.h"
fail|openings/catalogue.cpp|#include "viewer/text_window.h"
fail|openings/classifier.cpp|#include "app/commands.h"
fail|openings/classifier.cpp|#include "ui/views/view.h"
fail|openings/classifier.cpp|#include "openings/dialogs/move_dialog.h"
fail|games/dialogs/game_form.cpp|#include "app/opening_app.h"
fail|games/dialogs/game_form.cpp|#include "openings/catalogue.h"
fail|games/dialogs/game_form.cpp|#include "../app/opening_app.h"
fail|games/game_list.cpp|#include "ui/core/geometry.h"
fail|games/game_list.cpp|#include "games/dialogs/game_form.h"
fail|games/search.cpp|#include "viewer/next_text_file.h"
fail|kalmora_db/commands.cpp|#include "ui/core/geometry.h"
fail|kalmora_db/commands.cpp|#include "games/dialogs/game_database.h"
fail|kalmora_db/openings_export.cpp|#include "openings/dialogs/move_dialog.h"
fail|files/safe_file.cpp|#include "base/pstring.h"
fail|base/cp437.cpp|#include "files/file_descriptor.h"
fail|app/menus.cpp|#include <ncursesw/ncurses.h>
fail|chess/position.cpp|#include "ui/core/geometry.h"
fail|games/dialogs/game_form.cpp|#include "chess/position.h"
fail|kalmora_db/commands.cpp|#include "./ui/core/geometry.h"
fail|kalmora_db/commands.cpp|#include "ui//core/geometry.h"
fail|games/game_list.cpp|#include "ui/./views/view.h"
fail|openings/classifier.cpp|#include <.//ui/views/.//view.h>
fail|games/game_list.cpp|#include "/usr/include/ui/core/geometry.h"
fail|ui/views/view.cpp|#include "tests/child_process.h"
fail|games/search.cpp|#include "./tests/scratch_directory.h"
fail|kalmora_db/commands.cpp|#include "bench/pgn/games.h"
pass|ui/driver/terminal_driver.cpp|#include <curses.h>
pass|ui/views/group.cpp|#include "ui/core/geometry.h"
pass|openings/dialogs/catalogue_commands.cpp|#include "app/commands.h"
pass|openings/dialogs/move_dialog.cpp|#include "openings/classifier.h"
pass|kalmora_db/openings_export.cpp|#include "openings/classifier.h"
pass|games/dialogs/game_form.cpp|#include "viewer/show_text_file.h"
pass|games/dialogs/game_form.cpp|#include "app/commands.h"
pass|games/dialogs/game_form.cpp|#include "games/game_list.h"
pass|games/game_list.cpp|#include "base/memory_budget.h"
pass|kalmora_db/commands.cpp|#include "games/database_file.h"
pass|kalmora_db/commands.cpp|#include "chess/position.h"
pass|viewer/text_file.cpp|#include "files/file_descriptor.h"
pass|app/menus.cpp|#include "games/game_record.h"
pass|app/menus.cpp|#include <string>
pass|chess/notation.cpp|#include "chess/position.h"
pass|games/game_list.cpp|#include "./games//game_record.h"
pass|tests/support/pty/pty_terminal.cpp|#include "tests/child_process.h"
CASES

if ((failures > 0)); then
    echo "$failures case(s) wrong"
    exit 1
fi
echo "the layer check caught every wrong include"
