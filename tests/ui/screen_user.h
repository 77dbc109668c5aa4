// What a person does at the screen and what they read on it, for the screen
// tests of the windowing layer and of the whole program: keys, typed text
// and the mouse become events, the grid becomes text (UTF-8) and attributes.
// A fixture says how events reach its program and how it waits for them to
// be handled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "ui/core/event.h"
#include "ui/core/keys.h"
#include "ui/core/screen_buffer.h"

namespace kalmora::testing {

class ScreenUser {
  public:
    virtual ~ScreenUser() = default;

    // Input; each call returns once the program has handled it.
    void Key(std::uint16_t code, std::uint8_t ch = 0, std::uint8_t shift = 0) {
        Send(ui::TEvent::Key(code, ch, shift));
        Settle();
    }
    void Alt(char letter) { Key(ui::AltLetterCode(letter)); }
    // Typed text, UTF-8 as a terminal sends it.
    void Type(std::string_view utf8) {
        for (char c : base::cp437::FromUtf8(utf8))
            Send(ui::TEvent::Key(ui::kbNoKey, static_cast<std::uint8_t>(c)));
        Settle();
    }
    void Press(ui::TPoint at, std::uint8_t buttons = ui::mbLeftButton, bool doubleClick = false) {
        Mouse(ui::evMouseDown, at, buttons, doubleClick);
    }
    void Release(ui::TPoint at) { Mouse(ui::evMouseUp, at, ui::mbLeftButton); }
    void Drag(ui::TPoint to) { Mouse(ui::evMouseMove, to, ui::mbLeftButton); }
    void Click(ui::TPoint at) {
        Press(at);
        Release(at);
    }
    void DoubleClick(ui::TPoint at) {
        Click(at);
        Press(at, ui::mbLeftButton, true);
        Release(at);
    }
    void Wheel(ui::TPoint at, int direction) {
        ui::TEvent e;
        e.what = ui::evMouseWheel;
        e.mouse.where = at;
        e.mouse.wheel = direction;
        Send(e);
        Settle();
    }
    void Command(std::uint16_t command) {
        Send(ui::TEvent::Command(command));
        Settle();
    }

    // What the screen shows.
    virtual ui::ScreenBuffer Screen() const = 0;
    std::string Row(int y) const { return Text(0, y, Screen().Width()); }
    std::string Text(int x, int y, int n) const {
        const ui::ScreenBuffer s = Screen();
        std::string bytes;
        for (int i = x; i < x + n && i < s.Width(); ++i)
            bytes.push_back(static_cast<char>(s.At(i, y).ch));
        return base::cp437::ToUtf8(bytes);
    }
    std::uint8_t Attr(int x, int y) const { return Screen().At(x, y).attr; }
    std::uint8_t Char(int x, int y) const { return Screen().At(x, y).ch; }
    // Where text first shows, row by row; {-1, -1} when it is not there.
    ui::TPoint Find(std::string_view utf8) const {
        const std::string wanted = base::cp437::FromUtf8(utf8);
        const ui::ScreenBuffer s = Screen();
        for (int y = 0; y < s.Height(); ++y) {
            std::string row;
            for (int x = 0; x < s.Width(); ++x)
                row.push_back(static_cast<char>(s.At(x, y).ch));
            if (const auto pos = row.find(wanted); pos != std::string::npos)
                return {static_cast<int>(pos), y};
        }
        return {-1, -1};
    }

  protected:
    // Hands one event to the program.
    virtual void Send(const ui::TEvent& event) = 0;
    // Returns once the program has handled everything sent.
    virtual void Settle() = 0;

  private:
    void Mouse(std::uint16_t what, ui::TPoint at, std::uint8_t buttons, bool doubleClick = false) {
        ui::TEvent e;
        e.what = what;
        e.mouse.where = at;
        e.mouse.buttons = buttons;
        e.mouse.doubleClick = doubleClick;
        Send(e);
        Settle();
    }
};

} // namespace kalmora::testing
