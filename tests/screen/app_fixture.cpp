#include "tests/screen/app_fixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "base/memory_budget.h"
#include "games/dialogs/game_database.h"
#include "tests/screen/failing_allocation.h"
#include "tests/support/xterm_codes.h"
#include "ui/driver/screen_writer.h"
#include "ui/views/desktop.h"

namespace kalmora::testing {
namespace {

// After every flush, draws the whole view tree again and compares: what the
// program drew for the views that changed must be what a whole repaint
// gives, or some change did not ask for its view to be drawn.
class RepaintCheckingDriver : public ui::HeadlessDriver {
  public:
    RepaintCheckingDriver(int width, int height, bool writeScreen) : HeadlessDriver(width, height) {
        if (writeScreen) writer_ = std::make_unique<ui::ScreenWriter>(ui::XtermCodes());
    }
    void Prepare(ui::TPoint size) override {
        if (writer_) writer_->Reserve(size.x, size.y);
    }
    void Flush(const ui::ScreenBuffer& screen) override {
        ++flushes_;
        if (writer_) {
            const ui::TPoint size = Size();
            writer_->Update(screen, size.x, size.y, [](std::string_view) {});
        }
        const UncountedAllocations testsOwn;
        if (ui::TProgram::application != nullptr) {
            // A copy: the repaint below draws into the buffer that `screen` is.
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
            const ui::ScreenBuffer drawn = screen;
            ui::TProgram::application->DrawWhole();
            std::lock_guard lock(mutex_);
            for (int y = 0; y < screen.Height() && difference_.empty(); ++y)
                for (int x = 0; x < screen.Width() && difference_.empty(); ++x)
                    if (!(drawn.At(x, y) == screen.At(x, y)))
                        difference_ = "cell " + std::to_string(x) + "," + std::to_string(y) +
                                      " drawn as " + std::to_string(drawn.At(x, y).ch) + "/" +
                                      std::to_string(drawn.At(x, y).attr) + ", repainted as " +
                                      std::to_string(screen.At(x, y).ch) + "/" +
                                      std::to_string(screen.At(x, y).attr);
        }
        HeadlessDriver::Flush(screen);
    }
    int Flushes() const { return flushes_; }
    std::string Difference() const {
        std::lock_guard lock(mutex_);
        return difference_;
    }

  private:
    std::unique_ptr<ui::ScreenWriter> writer_;
    std::atomic<int> flushes_{0};
    mutable std::mutex mutex_;
    std::string difference_;
};

} // namespace

void AppFixture::SetUp() {
    if (start_) Start();
}

void AppFixture::Start(int width, int height) {
    driver_ = std::make_unique<RepaintCheckingDriver>(width, height, writeScreen_);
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
    EXPECT_EQ(static_cast<const RepaintCheckingDriver&>(*driver_).Difference(), "")
        << "the first cell where drawing what changed and a repaint differ";
    app_.reset();
    base::MemoryBudget::ClearLimit();
}

int AppFixture::Flushes() const {
    return static_cast<const RepaintCheckingDriver&>(*driver_).Flushes();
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

std::vector<std::string> AppFixture::Events() {
    std::vector<std::string> out;
    for (const games::TGameRecord* r = Games().Head(); r; r = r->Next)
        out.push_back(r->Event.Str());
    return out;
}

bool AppFixture::FormsAreTheDatabases() {
    int forms = 0;
    for (const auto& view : ui::TProgram::deskTop->Subviews())
        if (view->ClassName() == "TGameForm") ++forms;
    int fields = 0;
    for (const ui::TViewPtr<games::TGameForm>* field :
         {&Db().GameDialog, &Db().SearchDialog, &Db().FoundDialog}) {
        if (!*field) continue;
        ++fields;
        if (!ui::TProgram::deskTop->Owns(field->Get())) return false;
    }
    return forms == fields;
}

} // namespace kalmora::testing
