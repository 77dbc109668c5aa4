// The windowing layer's own command numbers. An application numbers its
// commands from 100 on and shares cmQuit, cmOK and cmCancel with the layer.
#pragma once

#include <cstdint>

namespace ui {

enum StandardCommand : std::uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    // Broadcasts.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56, // a list viewer's item was chosen (Enter, double click)
    cmFileFocused = 57,      // a file list moved its focus
    cmGrabDefault = 61,
    cmReleaseDefault = 62,
};

} // namespace ui
