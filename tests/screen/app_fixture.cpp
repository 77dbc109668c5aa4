#include "tests/screen/app_fixture.h"

#include <chrono>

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

void AppFixture::Settle() {
    if (!finished_) {
        ASSERT_TRUE(driver_->WaitIdle()) << "the program did not come back for input";
    }
}

void AppFixture::Tick(int ms) {
    driver_->AdvanceClock(ms);
    Settle();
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
    Settle();
}

} // namespace kalmora::testing
