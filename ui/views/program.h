// TProgram and TApplication: the group over the whole screen with the
// desktop, the status line and the menu bar; the event loop, the event queue,
// mouse auto-repeat, repainting, and the validity check for new views.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "ui/core/driver.h"
#include "ui/core/low_memory.h"
#include "ui/views/group.h"

namespace ui {

class TDeskTop;
class TMenuBar;
class TStatusLine;
class TWindow;

class TProgram : public TGroup {
  public:
    using DeskTopFactory = std::function<std::unique_ptr<TDeskTop>(TRect)>;
    using StatusLineFactory = std::function<std::unique_ptr<TStatusLine>(TRect)>;
    using MenuBarFactory = std::function<std::unique_ptr<TMenuBar>(TRect)>;

    struct Factories {
        StatusLineFactory statusLine;
        MenuBarFactory menuBar;
        DeskTopFactory deskTop; // the platform's desktop when empty
    };

    // Builds the screen, then the desktop, the status line and the menu bar
    // (in that order), and inserts them in that order.
    TProgram(Driver& driver, const Factories& factories);
    ~TProgram() override;

    // The single program and its main views while it lives.
    static TProgram* application;
    static TDeskTop* deskTop;
    static TMenuBar* menuBar;
    static TStatusLine* statusLine;

    virtual void Run();
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    TRect RoomFor(const TView& view) const override;
    virtual void Idle() {}
    virtual void OutOfMemory() {}
    // What a command that ran out of memory ends in: OutOfMemory, unless
    // even that finds no memory.
    void ReportOutOfMemory();

    // Hands back the view if it may be shown; otherwise disposes of it (and
    // calls OutOfMemory when memory is short).
    template <class T> std::unique_ptr<T> ValidView(std::unique_ptr<T> view) {
        if (!view) return nullptr;
        base::MemoryBudget::Measure();
        if (LowMemory()) {
            view.reset();
            OutOfMemory();
            return nullptr;
        }
        if (!view->Valid(cmValid)) return nullptr;
        return view;
    }
    // Validates a window and inserts it into the desktop; the window, or null.
    TWindow* InsertWindow(std::unique_ptr<TWindow> window);

    // Paints everything that asked for it and shows it on the driver.
    void Flush();
    void Bell();

    // Mouse auto-repeat while a button is held, in milliseconds.
    static constexpr int kRepeatDelay = 400;
    static constexpr int kRepeatRate = 60;

  protected:
    virtual void InitScreen();
    // Takes the size on, the grid and the driver prepared for it first;
    // throws std::bad_alloc, the old size kept, when that does not fit.
    void SetScreenSize(TPoint size);

  private:
    // The desktop's rows between the menu bar and the status line.
    static TRect DeskTopRect(TPoint screenSize);
    void PlaceCursor(ScreenBuffer& screen);
    // Takes the driver's size on where memory allows; otherwise the old
    // size stays, the bell rings, and the next event tries again.
    void FollowDriverSize(bool resized);
    // Shows what changed; a shortage of memory leaves it for a later flush,
    // so that input is read all the same.
    void FlushForInput();
    Driver& driver_;
    bool sizeRefused_ = false; // the driver's size waits for memory
    bool drawFailed_ = false;  // the last flush ran out of memory
    // The events views put while one is handled: a few at most, held in a
    // ring that needs no memory of its own (Esc in a dialog puts its
    // cmCancel however short memory is); more wait in pendingOver_.
    std::array<TEvent, 16> pending_{};
    std::size_t pendingFirst_ = 0;
    std::size_t pendingCount_ = 0;
    std::deque<TEvent> pendingOver_;
    bool mouseHeld_ = false;
    TEvent lastMouse_;
    std::int64_t nextAuto_ = 0;
};

class TApplication : public TProgram {
  public:
    using TProgram::TProgram;
};

// Rings the bell of the running program's terminal.
void Beep();

} // namespace ui
