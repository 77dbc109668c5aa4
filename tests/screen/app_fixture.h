// Runs the application on the headless driver in a thread of its own and
// lets a test type, click and read the screen as a person would see it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/opening_app.h"
#include "tests/ui/screen_user.h"
#include "ui/driver/headless_driver.h"

namespace kalmora::testing {

class AppFixture : public ::testing::Test, public ScreenUser {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application (tests that must prepare files first call it
    // themselves after setting start_ = false in their SetUp).
    void Start(int width = 80, int height = 25);

    // Closes the dialog in front one way: "enter", "esc", "button" (a click
    // on its text), "icon" (a click on the close icon of the frame whose top
    // left corner is given) or "hotkey" (Alt and the button's hot letter).
    void CloseDialog(std::string_view how, ui::TPoint frameCorner, std::string_view button,
                     char hotLetter);
    void Resize(int width, int height);
    // Moves the driver's clock on, as time passes while a button is held.
    void Tick(int ms);

    ui::ScreenBuffer Screen() const override { return driver_->Screen(); }
    int Bells() const { return driver_->Bells(); }
    // How many flushes reached the driver.
    int Flushes() const;

    app::TOpeningApp& App() { return *app_; }
    games::GameDatabase& Db() { return app_->database; }
    games::GameList& Games() { return app_->database.gameList; }
    // The events of the list's games, in order.
    std::vector<std::string> Events();
    // Every game form on the desktop is one that the database's dialog
    // fields designate, and each of those stands on the desktop.
    bool FormsAreTheDatabases();
    bool Finished() const { return finished_; }
    // Waits for the program to end by itself (after "Exit").
    bool WaitFinished();

    bool start_ = true;
    // The screen goes through a screen writer as on a terminal (its bytes
    // dropped), so that its memory counts too.
    bool writeScreen_ = false;

    // Builds the program on the test's driver; a test may run a program
    // derived from the application to reach an operation no command opens.
    virtual std::unique_ptr<app::TOpeningApp> MakeApp(ui::Driver& driver) {
        return std::make_unique<app::TOpeningApp>(driver);
    }

    // Each input waits until the program has handled it.
    void Send(const ui::TEvent& event) override { driver_->Push(event); }
    void Settle() override;
    // Whether the program came back for input within the time.
    bool WaitIdle(int timeoutMs) { return driver_->WaitIdle(timeoutMs); }

  private:
    std::unique_ptr<ui::HeadlessDriver> driver_;
    std::unique_ptr<app::TOpeningApp> app_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> ready_{false};
};

} // namespace kalmora::testing
