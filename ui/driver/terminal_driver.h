// The driver for a real terminal on standard input and output: xterm and
// its kin, tmux, the Linux console. The terminal's description comes from
// terminfo; ScreenWriter draws the screen (every code page 437 glyph in
// UTF-8, so it shows as itself), and the driver reads the input bytes itself
// and decodes them with InputDecoder, with mouse reporting (press, release,
// drag, wheel, SGR coordinates) switched on by hand.
//
// The terminal is given back as it was found when the driver is destroyed,
// and on the signals that end, crash or stop the process (TerminalRestore).
// This is the only file pair that uses curses' terminfo library, and only
// its source includes its header.
#pragma once

#include <termios.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/core/driver.h"
#include "ui/core/screen_buffer.h"
#include "ui/driver/colour_map.h"
#include "ui/driver/input_decoder.h"
#include "ui/driver/screen_writer.h"

struct term; // terminfo's TERMINAL

namespace ui {

class TerminalRestore;

class TerminalDriver final : public Driver {
  public:
    // Takes the terminal over. Null with a one-line message when standard
    // input or output is not a terminal, the terminal type is unknown or no
    // UTF-8 locale can be had.
    static std::unique_ptr<TerminalDriver> Open(std::string& error);
    ~TerminalDriver() override;
    TerminalDriver(const TerminalDriver&) = delete;
    TerminalDriver& operator=(const TerminalDriver&) = delete;

    TPoint Size() const override { return size_; }
    TEvent NextEvent(int timeoutMs) override;
    void Prepare(TPoint size) override;
    void Flush(const ScreenBuffer& screen) override;
    void Bell() override;
    std::int64_t NowMs() const override;

  private:
    TerminalDriver();
    bool Start(std::string& error);
    void SetUpColours();
    void SetInputModes();
    void FollowTerminalSize();
    void ReenterAfterStop();
    void ReadInput();
    // Shows or hides the cursor, and switches between its shapes.
    void SetCursorShape(const ScreenBuffer& screen);

    std::unique_ptr<TerminalRestore> restore_;
    struct term* terminfo_ = nullptr;     // the terminal's description, freed last
    std::optional<termios> programModes_; // the modes set at the start
    bool taken_ = false;                  // the terminal is in the program's modes and screen
    // The input modes the program switches on (mouse reporting, and Alt as
    // ESC where the terminal is an xterm) and the bytes that switch them off.
    std::string inputModesOn_, inputModesOff_;
    InputDecoder decoder_;
    bool inputOpen_ = true;

    TPoint size_;
    ColourDepth depth_ = ColourDepth::Monochrome;
    int combinations_ = 0; // the colour combinations it can show at once
    // Knows what the terminal shows; every cell is sent again when repaintAll_.
    std::unique_ptr<ScreenWriter> writer_;
    std::size_t reservedCells_ = 0; // the largest screen the writer holds room for
    bool repaintAll_ = true;
    int cursorShape_ = -1; // the cursor shown: 0 hidden, 1 normal, 2 block
};

} // namespace ui
