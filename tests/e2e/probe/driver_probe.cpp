// Shows what the terminal driver does: every character, the colours, and
// each decoded event as a line of text, for the end-to-end tests.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>

#include "tests/e2e/probe/probe_layout.h"
#include "ui/core/keys.h"
#include "ui/driver/terminal_driver.h"

namespace {

std::string DescribeEvent(const ui::TEvent& e, ui::TPoint size) {
    char text[128];
    const ui::MouseEvent& m = e.mouse;
    switch (e.what) {
    case ui::evKeyDown:
        std::snprintf(text, sizeof text, "key code=%04x char=%02x shift=%02x", e.keyDown.keyCode,
                      e.keyDown.charCode, e.keyDown.shift);
        break;
    case ui::evMouseDown:
    case ui::evMouseUp:
    case ui::evMouseMove:
        std::snprintf(text, sizeof text, "mouse %s x=%d y=%d buttons=%d double=%d",
                      e.what == ui::evMouseDown ? "down"
                      : e.what == ui::evMouseUp ? "up"
                                                : "move",
                      m.where.x, m.where.y, m.buttons, m.doubleClick ? 1 : 0);
        break;
    case ui::evMouseWheel:
        std::snprintf(text, sizeof text, "wheel x=%d y=%d wheel=%d", m.where.x, m.where.y, m.wheel);
        break;
    case ui::evResize:
        std::snprintf(text, sizeof text, "resize %dx%d", size.x, size.y);
        break;
    default:
        std::snprintf(text, sizeof text, "what=%04x", e.what);
        break;
    }
    return text;
}

class Probe {
  public:
    explicit Probe(ui::TerminalDriver& driver) : driver_(driver) {}

    int Run() {
        Paint();
        for (;;) {
            const ui::TEvent event = driver_.NextEvent(1000);
            if (event.what == ui::evNothing) continue;
            if (event.what == ui::evKeyDown && event.keyDown.keyCode == ui::kbF12) return 0;
            Remember(event);
            if (event.what == ui::evKeyDown && event.keyDown.keyCode == ui::kbNoKey)
                Act(event.keyDown.charCode);
            Paint();
        }
    }

  private:
    void Act(std::uint8_t ch) {
        if (ch == 'b')
            driver_.Bell();
        else if (ch == 'c')
            cursorStep_ = (cursorStep_ + 1) % 3;
        else if (ch == '!')
            std::abort();
        else if (ch == 'w')
            Burst();
    }

    // Fills drawn faster than a terminal that nobody reads takes them.
    void Burst() {
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
        for (int i = 0; i < 64; ++i) {
            fill_ = static_cast<char>('A' + i % 26);
            Paint();
        }
        ::fcntl(STDOUT_FILENO, F_SETFL, flags);
        std::ofstream(probe::kBurstDone) << "done\n";
    }

    void Remember(const ui::TEvent& event) {
        ++count_;
        events_.push_front("event " + std::to_string(count_) + ": " +
                           DescribeEvent(event, driver_.Size()));
        if (events_.size() > static_cast<std::size_t>(probe::kEventRows)) events_.pop_back();
    }

    void Text(int x, int y, const std::string& text, std::uint8_t attr) {
        for (const char c : text) {
            if (screen_.InRange(x, y)) screen_.At(x, y) = {static_cast<std::uint8_t>(c), attr};
            ++x;
        }
    }

    void Paint() {
        const ui::TPoint size = driver_.Size();
        screen_.Resize(size.x, size.y);
        Text(0, probe::kTitleRow,
             "driver probe " + std::to_string(size.x) + "x" + std::to_string(size.y), 0x07);
        for (int c = 0; c < 256; ++c) {
            const int row = c / probe::kGridColumns;
            const int x = c % probe::kGridColumns;
            const int y = probe::kGridTop + row;
            if (screen_.InRange(x, y))
                screen_.At(x, y) = {static_cast<std::uint8_t>(c), probe::kGridAttributes[row]};
        }
        for (int colour = 0; colour < 16; ++colour)
            Text(colour, probe::kForegroundRow, "#", static_cast<std::uint8_t>(colour));
        for (int colour = 0; colour < 8; ++colour)
            Text(colour, probe::kBackgroundRow, "B", static_cast<std::uint8_t>(colour << 4 | 0x0F));
        if (fill_ != 0)
            for (int y = probe::kGridTop; y <= probe::kBackgroundRow; ++y)
                for (int x = probe::kFillLeft; x < size.x; ++x)
                    if (screen_.InRange(x, y))
                        screen_.At(x, y) = {static_cast<std::uint8_t>(fill_),
                                            static_cast<std::uint8_t>(0x10 + (x + fill_) % 7)};
        int y = probe::kEventRow;
        for (const std::string& line : events_)
            Text(0, y++, line, 0x07);
        screen_.cursor = {probe::kCursorX, probe::kCursorY};
        screen_.cursorVisible = cursorStep_ != 0;
        screen_.cursorInsert = cursorStep_ == 1;
        driver_.Flush(screen_);
    }

    ui::TerminalDriver& driver_;
    ui::ScreenBuffer screen_;
    std::deque<std::string> events_;
    int count_ = 0;
    int cursorStep_ = 0;
    char fill_ = 0;
};

} // namespace

int main() {
    std::string error;
    std::unique_ptr<ui::TerminalDriver> driver = ui::TerminalDriver::Open(error);
    if (!driver) {
        std::fprintf(stderr, "driver_probe: %s\n", error.c_str());
        return 1;
    }
    Probe probe(*driver);
    return probe.Run();
}
