// Opens a text window on ViewFileName and places it on the program's desktop.
#pragma once

namespace ui {
class TProgram;
} // namespace ui

namespace viewer {

// A file that cannot be opened gives the window's error box and no window;
// low memory gives the program's out-of-memory reaction.
void ShowTextFile(ui::TProgram& program);

} // namespace viewer
