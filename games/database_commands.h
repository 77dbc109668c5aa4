// "Laden" and "Speichern": the whole games list from and to a file chosen
// in the file dialog.
#pragma once

#include "ui/core/pstring.h"

namespace ui {
class TProgram;
} // namespace ui

namespace games {

class GameDatabase;

// The full path last chosen in either file dialog, code page 437.
extern ui::PString<255> DatabaseFileName;

// A missing or unreadable file, a name that is no regular file and a
// cancelled dialog do nothing. A file of the wrong length or with too many
// records leaves the list as it was and says so in an error box. Every open
// database dialog is closed before the list is replaced.
void LoadDatabase(ui::TProgram& program, GameDatabase& database);
// A file that cannot be created does nothing; a write error leaves the old
// file as it was and says so in an error box. The list never changes.
void SaveDatabase(ui::TProgram& program, const GameDatabase& database);

} // namespace games
