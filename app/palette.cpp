#include "app/opening_app.h"

namespace app {

// One palette for colour, black-and-white and monochrome displays alike.
const ui::TPalette& TOpeningApp::COpeningApp() {
    static const ui::TPalette palette{
        // 1: the desktop's background pattern.
        0x09,
        // 2-7: menu bar, menu boxes and status line: normal, disabled and
        // shortcut text, then the same three on the selected entry.
        0x0A, 0x0B, 0x0C, 0x09, 0x09, 0x0D,
        // 8-15: blue windows: passive frame, active frame, frame icons,
        // scroll bar page, scroll bar arrows, normal text, selected text,
        // reserved. The text windows are blue.
        0x08, 0x08, 0x08, 0x08, 0x08, 0x0F, 0x09, 0x09,
        // 16-23: cyan windows, the same eight roles.
        0x09, 0x09, 0x09, 0x09, 0x0A, 0x09, 0x09, 0x09,
        // 24-31: gray windows, the same eight roles.
        0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x09,
        // 32-63: dialogs. 32-34 passive frame, active frame, frame icons;
        // 35-36 scroll bar page and arrows; 37 static text; 38-40 label
        // normal, highlighted, shortcut; 41-46 button normal, default,
        // selected, disabled, shortcut, shadow; 47-49 clusters; 50-52 input
        // line text, selected text, arrows; 53-54 history arrow and sides;
        // 55-56 the history window's scroll bar; 57-60 list normal, focused,
        // selected, divider; 61 information pane; 62-63 reserved.
        0x09, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x04, 0x04, 0x01,
        0x09, 0x0B, 0x0D, 0x12, 0x10, 0x0A, 0x0E, 0x0E, 0x0B, 0x0B, 0x10, 0x0E, 0x0B, 0x0C, 0x0D,
        0x0E, 0x0E,
        // 64-66: reserved.
        0x0E, 0x0E, 0x0E};
    return palette;
}

const ui::TPalette& TOpeningApp::GetPalette() const {
    return COpeningApp();
}

} // namespace app
