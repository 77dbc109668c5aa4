#include "ui/driver/headless_driver.h"

#include <chrono>
#include <utility>

#include "ui/core/commands.h"
#include "ui/core/keys.h"

namespace ui {

HeadlessDriver::HeadlessDriver(int width, int height)
    : shown_(width, height), size_{width, height} {}

void HeadlessDriver::Push(const TEvent& event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
    waiting_ = false;
    changed_.notify_all();
}

void HeadlessDriver::Resize(int width, int height) {
    std::lock_guard lock(mutex_);
    size_ = {width, height};
    TEvent e;
    e.what = evResize;
    queue_.push_back(e);
    waiting_ = false;
    changed_.notify_all();
}

void HeadlessDriver::AdvanceClock(int ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
    ticked_ = true;
    waiting_ = false;
    changed_.notify_all();
}

bool HeadlessDriver::WaitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return ended_ || (waiting_ && queue_.empty() && !ticked_); });
}

void HeadlessDriver::Shutdown() {
    std::lock_guard lock(mutex_);
    shutdown_ = true;
    changed_.notify_all();
}

void HeadlessDriver::SupplyInputWith(std::function<void()> supply) {
    std::lock_guard lock(mutex_);
    supply_ = std::move(supply);
}

void HeadlessDriver::ProgramEnded() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

ScreenBuffer HeadlessDriver::Screen() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

int HeadlessDriver::Bells() const {
    std::lock_guard lock(mutex_);
    return bells_;
}

TPoint HeadlessDriver::Size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

TEvent HeadlessDriver::NextEvent(int timeoutMs) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            TEvent e = queue_.front();
            queue_.pop_front();
            return e;
        }
        if (ticked_ && timeoutMs >= 0) {
            ticked_ = false;
            return TEvent{};
        }
        ticked_ = false;
        if (shutdown_) {
            quitNext_ = !quitNext_;
            return quitNext_ ? TEvent::Key(kbEsc, 27) : TEvent::Command(cmQuit);
        }
        waiting_ = true;
        changed_.notify_all();
        if (supply_) {
            // Same thread: the supplier queues input (and may read the
            // screen) without the lock.
            const std::function<void()> supply = supply_;
            lock.unlock();
            supply();
            lock.lock();
            waiting_ = false;
            continue;
        }
        changed_.wait(lock, [&] { return !queue_.empty() || ticked_ || shutdown_; });
        waiting_ = false;
    }
}

void HeadlessDriver::Flush(const ScreenBuffer& screen) {
    std::lock_guard lock(mutex_);
    shown_ = screen;
}

void HeadlessDriver::Bell() {
    std::lock_guard lock(mutex_);
    ++bells_;
}

std::int64_t HeadlessDriver::NowMs() const {
    std::lock_guard lock(mutex_);
    return now_;
}

} // namespace ui
