// HeadlessDriver: a screen without a terminal, for tests. Events are queued
// by the test. Either the program runs on its own thread and blocks when the
// queue is empty, which is when the test may read what the screen shows; or
// it runs on the test's thread, and a test's function is asked for input
// whenever the program waits with the queue empty.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "ui/core/driver.h"

namespace ui {

class HeadlessDriver : public Driver {
  public:
    explicit HeadlessDriver(int width = 80, int height = 25);

    // The test's side.
    void Push(const TEvent& event);
    // Changes the screen size; the program sees an evResize.
    void Resize(int width, int height);
    // Moves the clock on, for mouse auto-repeat.
    void AdvanceClock(int ms);
    // Waits until the program has handled every queued event and waits for
    // more. False if it did not get there within the time limit.
    bool WaitIdle(int timeoutMs = 10000);
    // From now on every wait for input answers with Esc and cmQuit in turn,
    // which closes menus and dialogs and ends the program.
    void Shutdown();
    // Called once the program's loop has ended: stops every wait for it.
    void ProgramEnded();
    // For a program on the test's thread: whenever it waits for input and
    // none is queued, `supply` is called on that thread and must queue some.
    void SupplyInputWith(std::function<void()> supply);
    ScreenBuffer Screen() const;
    int Bells() const;

    // The program's side.
    TPoint Size() const override;
    TEvent NextEvent(int timeoutMs) override;
    void Flush(const ScreenBuffer& screen) override;
    void Bell() override;
    std::int64_t NowMs() const override;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TEvent> queue_;
    std::function<void()> supply_;
    ScreenBuffer shown_;
    TPoint size_;
    std::int64_t now_ = 0;
    bool ticked_ = false;
    bool waiting_ = false;
    bool shutdown_ = false;
    bool quitNext_ = false;
    bool ended_ = false;
    int bells_ = 0;
};

} // namespace ui
