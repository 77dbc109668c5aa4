#include "ui/views/program.h"

#include <algorithm>
#include <new>

#include "ui/core/draw_buffer.h"
#include "ui/core/keys.h"
#include "ui/views/desktop.h"
#include "ui/views/menu_bar.h"
#include "ui/views/screen.h"
#include "ui/views/status_line.h"
#include "ui/views/window.h"

namespace ui {

TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;

TProgram::TProgram(Driver& driver, const Factories& factories)
    : TGroup(TRect(0, 0, 0, 0)), driver_(driver) {
    application = this;
    InitScreen();
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    const TRect extent = GetExtent();

    const TRect deskRect = DeskTopRect(size);
    std::unique_ptr<TDeskTop> desk =
        factories.deskTop ? factories.deskTop(deskRect) : std::make_unique<TDeskTop>(deskRect);
    std::unique_ptr<TStatusLine> status =
        factories.statusLine ? factories.statusLine(extent) : nullptr;
    std::unique_ptr<TMenuBar> menu = factories.menuBar ? factories.menuBar(extent) : nullptr;
    if (desk) deskTop = Insert(std::move(desk));
    if (status) statusLine = Insert(std::move(status));
    if (menu) menuBar = Insert(std::move(menu));
    if (deskTop) SetCurrent(deskTop, normalSelect);
}

TProgram::~TProgram() {
    FreeDisposedViews();
    application = nullptr;
    deskTop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
}

void TProgram::InitScreen() {
    SetScreenSize(driver_.Size());
}

TRect TProgram::DeskTopRect(TPoint s) {
    const int top = std::min(1, s.y);
    return {0, top, s.x, std::max(top, s.y - 1)};
}

void TProgram::SetScreenSize(TPoint s) {
    ScreenBuffer& screen = TheScreen();
    if (screen.Size() != s) {
        // A grid that grows must fit beside what is there; it never takes
        // the reserve.
        const base::MemoryBudget::ReserveKept kept;
        driver_.Prepare(s);
        const auto cells = [](TPoint p) {
            return static_cast<std::size_t>(std::max(0, p.x)) *
                   static_cast<std::size_t>(std::max(0, p.y));
        };
        if (cells(s) > cells(screen.Size()) && !base::MemoryBudget::Fits(cells(s) * sizeof(Cell)))
            throw std::bad_alloc();
        TDrawBuffer::KeepWideRows(s.x);
        screen.Resize(s.x, s.y);
    }
    ChangeBounds(TRect({0, 0}, s));
    // The main views take their rows from the screen's size itself: on a
    // screen of one or two rows they overlap, and the status line wins.
    if (menuBar) menuBar->ChangeBounds(TRect(0, 0, s.x, std::min(1, s.y)));
    if (statusLine) statusLine->ChangeBounds(TRect(0, std::max(0, s.y - 1), s.x, s.y));
    if (deskTop) deskTop->ChangeBounds(DeskTopRect(s));
    RequestRepaint();
}

TRect TProgram::RoomFor(const TView& view) const {
    // The bottom row belongs to the status line: everything else is cut
    // off above it.
    TRect room = GetClipRect();
    if (statusLine && &view != statusLine) room.b.y = std::min(room.b.y, statusLine->origin.y);
    return room;
}

const TPalette& TProgram::GetPalette() const {
    static const TPalette none;
    return none;
}

void TProgram::Run() {
    Execute();
}

void TProgram::ReportOutOfMemory() {
    // A failure while the box itself runs is told by the bell alone, or the
    // boxes would nest without end.
    static bool reporting = false;
    if (reporting) {
        Bell();
        return;
    }
    reporting = true;
    try {
        OutOfMemory();
    } catch (const std::bad_alloc&) {
        Bell(); // not even the box fits
    }
    // Told: the next command is judged by the memory there is then.
    base::MemoryBudget::OutOfMemoryReported();
    reporting = false;
}

void TProgram::FollowDriverSize(bool resized) {
    try {
        SetScreenSize(driver_.Size());
        sizeRefused_ = false;
    } catch (const std::bad_alloc&) {
        // Rung once for each resize refused, not at every try after it.
        if (resized || !sizeRefused_) Bell();
        sizeRefused_ = true;
    }
}

void TProgram::FlushForInput() {
    try {
        Flush();
        drawFailed_ = false;
    } catch (const std::bad_alloc&) {
        // Told once, and the input read all the same: a shortage that
        // lasts never stops the program answering.
        if (!drawFailed_) {
            drawFailed_ = true;
            ReportOutOfMemory();
        }
    }
}

void TProgram::PutEvent(const TEvent& event) {
    if (pendingCount_ < pending_.size() && pendingOver_.empty()) {
        pending_[(pendingFirst_ + pendingCount_++) % pending_.size()] = event;
        return;
    }
    pendingOver_.push_back(event);
}

void TProgram::PlaceCursor(ScreenBuffer& screen) {
    screen.cursorVisible = false;
    // A running menu has the keyboard: no text cursor blinks in its boxes.
    if (menuBar && menuBar->Running()) return;
    TView* v = this;
    while (TGroup* g = v->AsGroup()) {
        if (!g->current) break;
        v = g->current;
    }
    if (!v || v == this || !v->GetState(sfCursorVis) || !v->GetState(sfFocused)) return;
    const TRect clip = v->GetClipRect();
    if (!clip.Contains(v->cursor)) return;
    screen.cursor = v->MakeGlobal(v->cursor);
    screen.cursorVisible = true;
    // sfCursorIns asks for the block cursor, which the screen shows for
    // overwriting.
    screen.cursorInsert = !v->GetState(sfCursorIns);
}

void TProgram::Flush() {
    ScreenBuffer& screen = TheScreen();
    try {
        if (RepaintRequested() || (DrawRequested() && DrawPending())) {
            ClearRepaintRequest();
            ClearDrawRequest();
            DrawWhole();
            PlaceCursor(screen);
        } else if (DrawRequested()) {
            // Only what changed, and what lies over it.
            ClearDrawRequest();
            TRect damage;
            DrawPendingViews(damage);
            ResetDrawClip();
            PlaceCursor(screen);
        }
    } catch (...) {
        // A draw cut short by memory leaves the grid half drawn: the next
        // flush draws it all again. (A driver whose sending is cut short
        // sends the whole screen next time by itself.)
        ResetDrawClip();
        RequestRepaint();
        throw;
    }
    driver_.Flush(screen);
}

void TProgram::Bell() {
    driver_.Bell();
}

void TProgram::GetEvent(TEvent& event) {
    if (pendingCount_ > 0) {
        event = pending_[pendingFirst_];
        pendingFirst_ = (pendingFirst_ + 1) % pending_.size();
        --pendingCount_;
        return;
    }
    if (!pendingOver_.empty()) {
        event = pendingOver_.front();
        pendingOver_.pop_front();
        return;
    }
    if (ModalDepth() <= 1) FreeDisposedViews();
    if (sizeRefused_) FollowDriverSize(false);
    FlushForInput();
    int timeout = -1;
    if (mouseHeld_) {
        const std::int64_t wait = nextAuto_ - driver_.NowMs();
        timeout = wait > 0 ? static_cast<int>(wait) : 0;
    }
    event = driver_.NextEvent(timeout);
    switch (event.what) {
    case evMouseDown:
        mouseHeld_ = true;
        lastMouse_ = event;
        nextAuto_ = driver_.NowMs() + kRepeatDelay;
        break;
    case evMouseMove:
        lastMouse_.mouse.where = event.mouse.where;
        break;
    case evMouseUp:
        mouseHeld_ = false;
        break;
    case evNothing:
        if (mouseHeld_ && driver_.NowMs() >= nextAuto_) {
            event = lastMouse_;
            event.what = evMouseAuto;
            event.mouse.doubleClick = false;
            nextAuto_ = driver_.NowMs() + kRepeatRate;
        } else {
            Idle();
        }
        break;
    case evResize:
        FollowDriverSize(true);
        event.what = evNothing;
        break;
    default:
        break;
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        const char c = AltCodeLetter(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && deskTop) {
            TEvent b;
            b.what = evBroadcast;
            b.message = {cmSelectWindowNum,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'))};
            deskTop->HandleEvent(b);
            if (b.what == evNothing) ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
    std::unique_ptr<TWindow> valid = ValidView(std::move(window));
    if (!valid || !deskTop) return nullptr;
    return deskTop->Insert(std::move(valid));
}

void Beep() {
    if (TProgram::application) TProgram::application->Bell();
}

} // namespace ui
