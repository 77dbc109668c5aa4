// A program of the windowing layer alone, run on the test's own thread: a
// desktop on the headless driver, no menu bar, no status line. Every input
// is handled to the end before the call returns. Its palette gives each
// entry its own number as the attribute, so a colour read back names the
// program's palette entry that a view's colour maps to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tests/ui/screen_user.h"
#include "ui/driver/headless_driver.h"
#include "ui/views/desktop.h"
#include "ui/views/program.h"

namespace kalmora::testing {

class WidgetFixture : public ::testing::Test, public ScreenUser {
  public:
    // The attribute of the test palette's entry n (1 to 127).
    static constexpr std::uint8_t Entry(int n) { return static_cast<std::uint8_t>(n); }

  protected:
    WidgetFixture();

    ui::TDeskTop& DeskTop() { return *ui::TProgram::deskTop; }
    // Puts a view on the desktop and shows the screen with it.
    template <class T> T* Show(std::unique_ptr<T> view) {
        T* raw = DeskTop().Insert(std::move(view));
        Settle();
        return raw;
    }
    // Runs a view modally on the desktop, as ExecView does, one input at a
    // time: it takes every event until it ends with a command it accepts.
    template <class T> T* Open(std::unique_ptr<T> view) {
        T* raw = view.get();
        OpenModal(std::unique_ptr<ui::TGroup>(std::move(view)));
        return raw;
    }
    // Whether the view opened last has ended, with which command, and the
    // view itself, taken back from the desktop.
    bool Ended() const { return ended_ != nullptr; }
    std::uint16_t EndCommand() const { return endCommand_; }
    const ui::TGroup* EndedView() const { return ended_.get(); }

    // The next time a loop of the views' own (a message box, a pop-up list)
    // waits for input, `look` reads the screen it shows, then `answer` is its
    // input. Such a loop waiting unanswered fails the test and gets Esc.
    void WhenAnInnerLoopWaits(std::vector<ui::TEvent> answer, std::function<void()> look = {});

    ui::ScreenBuffer Screen() const override { return driver_.Screen(); }

    // A view follows a held button in a loop of its own, so the program
    // gets a press only with its release: while a button is held, the screen
    // does not change.
    void Send(const ui::TEvent& event) override;
    void Settle() override;

  private:
    void OpenModal(std::unique_ptr<ui::TGroup> view);
    void Handle(ui::TEvent& event);
    void EndIfAccepted();
    void SupplyInput();

    ui::HeadlessDriver driver_;
    std::unique_ptr<ui::TProgram> program_;
    ui::TGroup* modal_ = nullptr;
    std::unique_ptr<ui::TGroup> ended_;
    std::uint16_t endCommand_ = 0;
    bool handling_ = false; // inside the program's handling of an event
    bool held_ = false;     // a button is pressed and not yet released
    std::vector<ui::TEvent> answer_;
    std::function<void()> look_;
    bool answered_ = false;
    int unanswered_ = 0;
};

} // namespace kalmora::testing
