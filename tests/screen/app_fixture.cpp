#include "tests/screen/app_fixture.h"

#include <chrono>

#include "base/cp437.h"
#include "base/memory_budget.h"

namespace kalmora::testing {

void AppFixture::SetUp() {
    if (start_) Start();
}

void AppFixture::Start(int width, int height) {
    driver_ = std::make_unique<ui::HeadlessDriver>(width, height);
    base::MemoryBudget::ClearLimit();
    thread_ = std::thread([this] {
        app_ = MakeApp(*driver_);
        ready_ = true;
        app_->Run();
        finished_ = true;
        driver_->ProgramEnded();
    });
    ASSERT_TRUE(driver_->WaitIdle()) << "the program did not start";
}

void AppFixture::TearDown() {
    if (!driver_) return;
    driver_->Shutdown();
    if (thread_.joinable()) thread_.join();
    app_.reset();
    base::MemoryBudget::ClearLimit();
}

bool AppFixture::WaitFinished() {
    for (int i = 0; i < 1000 && !finished_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return finished_;
}

void AppFixture::Idle() {
    if (!finished_) {
        ASSERT_TRUE(driver_->WaitIdle()) << "the program did not come back for input";
    }
}

void AppFixture::Key(std::uint16_t code, std::uint8_t ch, std::uint8_t shift) {
    driver_->Push(ui::TEvent::Key(code, ch, shift));
    Idle();
}

void AppFixture::Alt(char letter) {
    Key(ui::AltLetterCode(letter));
}

void AppFixture::Type(std::string_view utf8) {
    for (char c : base::cp437::FromUtf8(utf8))
        driver_->Push(ui::TEvent::Key(ui::kbNoKey, static_cast<std::uint8_t>(c)));
    Idle();
}

void AppFixture::Mouse(std::uint16_t what, ui::TPoint at, std::uint8_t buttons, bool doubleClick) {
    ui::TEvent e;
    e.what = what;
    e.mouse.where = at;
    e.mouse.buttons = buttons;
    e.mouse.doubleClick = doubleClick;
    driver_->Push(e);
    Idle();
}

void AppFixture::Press(ui::TPoint at, std::uint8_t buttons, bool doubleClick) {
    Mouse(ui::evMouseDown, at, buttons, doubleClick);
}

void AppFixture::Release(ui::TPoint at) {
    Mouse(ui::evMouseUp, at, ui::mbLeftButton);
}

void AppFixture::Drag(ui::TPoint to) {
    Mouse(ui::evMouseMove, to, ui::mbLeftButton);
}

void AppFixture::Click(ui::TPoint at) {
    Press(at);
    Release(at);
}

void AppFixture::DoubleClick(ui::TPoint at) {
    Click(at);
    Press(at, ui::mbLeftButton, true);
    Release(at);
}

void AppFixture::Wheel(ui::TPoint at, int direction) {
    ui::TEvent e;
    e.what = ui::evMouseWheel;
    e.mouse.where = at;
    e.mouse.wheel = direction;
    driver_->Push(e);
    Idle();
}

void AppFixture::Tick(int ms) {
    driver_->AdvanceClock(ms);
    Idle();
}

void AppFixture::Command(std::uint16_t command) {
    driver_->Push(ui::TEvent::Command(command));
    Idle();
}

void AppFixture::CloseDialog(std::string_view how, ui::TPoint frameCorner, std::string_view button,
                             char hotLetter) {
    if (how == "enter") {
        Key(ui::kbEnter);
    } else if (how == "esc") {
        Key(ui::kbEsc);
    } else if (how == "button") {
        Click(Find(button));
    } else if (how == "icon") {
        Click({frameCorner.x + 3, frameCorner.y});
    } else if (how == "hotkey") {
        Alt(hotLetter);
    } else {
        ADD_FAILURE() << "no way to close a dialog called " << how;
    }
}

void AppFixture::Resize(int width, int height) {
    driver_->Resize(width, height);
    Idle();
}

std::string AppFixture::Row(int y) const {
    const ui::ScreenBuffer s = driver_->Screen();
    std::string bytes;
    for (int x = 0; x < s.Width(); ++x)
        bytes.push_back(static_cast<char>(s.At(x, y).ch));
    return base::cp437::ToUtf8(bytes);
}

std::string AppFixture::Text(int x, int y, int n) const {
    const ui::ScreenBuffer s = driver_->Screen();
    std::string bytes;
    for (int i = x; i < x + n && i < s.Width(); ++i)
        bytes.push_back(static_cast<char>(s.At(i, y).ch));
    return base::cp437::ToUtf8(bytes);
}

std::uint8_t AppFixture::Attr(int x, int y) const {
    return driver_->Screen().At(x, y).attr;
}
std::uint8_t AppFixture::Char(int x, int y) const {
    return driver_->Screen().At(x, y).ch;
}

ui::TPoint AppFixture::Find(std::string_view utf8) const {
    const std::string wanted = base::cp437::FromUtf8(utf8);
    const ui::ScreenBuffer s = driver_->Screen();
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x)
            row.push_back(static_cast<char>(s.At(x, y).ch));
        const auto pos = row.find(wanted);
        if (pos != std::string::npos) return {static_cast<int>(pos), y};
    }
    return {-1, -1};
}

} // namespace kalmora::testing
