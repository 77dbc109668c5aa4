// What the windowing layer needs of a screen and its input devices. The
// terminal driver speaks to a real terminal; the headless driver serves tests.
#pragma once

#include <cstdint>

#include "ui/core/event.h"
#include "ui/core/geometry.h"
#include "ui/core/screen_buffer.h"

namespace ui {

class Driver {
  public:
    virtual ~Driver() = default;

    // The screen's size in cells.
    virtual TPoint Size() const = 0;
    // The next input event, waiting at most timeoutMs (negative: no limit).
    // evNothing when none came in time. A size change arrives as evResize.
    // Mouse positions are screen cells; double clicks are marked here.
    virtual TEvent NextEvent(int timeoutMs) = 0;
    // Gets what showing a grid of this size needs, before the program takes
    // the size on. Throws std::bad_alloc when that does not fit, and then
    // goes on showing grids of the size it had.
    virtual void Prepare(TPoint size) { (void)size; }
    // Shows the grid (only what changed need be sent) and its cursor.
    virtual void Flush(const ScreenBuffer& screen) = 0;
    // Sounds the bell without touching the screen.
    virtual void Bell() = 0;
    // A monotonic clock in milliseconds, for mouse auto-repeat.
    virtual std::int64_t NowMs() const = 0;
};

} // namespace ui
