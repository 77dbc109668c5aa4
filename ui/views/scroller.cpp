#include "ui/views/scroller.h"

#include "ui/views/scroll_bar.h"

#include <cstdlib>

#include "ui/views/screen.h"

namespace ui {

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
}

const TPalette& TScroller::GetPalette() const {
    // Normal text, selected text.
    static const TPalette palette{6, 7};
    return palette;
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // The page size and the bars' ranges follow the new size.
    SetLimit(Limit.x, Limit.y);
    DrawView();
}

void TScroller::ScrollDraw() {
    const TPoint d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (d != Delta) {
        Delta = d;
        DrawView();
    }
}

void TScroller::MoveDrawn(TRect& clip) {
    if (!RowsFollowDelta() || !drawn_) return;
    const int dy = Delta.y - drawnDelta_.y;
    if (Delta.x != drawnDelta_.x || dy == 0 || std::abs(dy) >= size.y) return;
    // Only where the whole view shows.
    const TPoint base = MakeGlobal({0, 0});
    if (clip != TRect(base.x, base.y, base.x + size.x, base.y + size.y)) return;
    TheScreen().MoveRows(clip, dy);
    if (dy > 0)
        clip.a.y = clip.b.y - dy;
    else
        clip.b.y = clip.a.y - dy;
}

void TScroller::Drawn() {
    drawnDelta_ = Delta;
    drawn_ = true;
}

void TScroller::ScrollTo(int x, int y) {
    if (hScrollBar) hScrollBar->SetValue(x);
    if (vScrollBar) vScrollBar->SetValue(y);
    ScrollDraw();
}

void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    if (hScrollBar)
        hScrollBar->SetParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    if (vScrollBar)
        vScrollBar->SetParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    ScrollDraw();
}

void TScroller::ShowSBar(TScrollBar* bar) {
    if (!bar) return;
    if (GetState(sfActive | sfSelected))
        bar->Show();
    else
        bar->Hide();
}

void TScroller::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        ShowSBar(hScrollBar);
        ShowSBar(vScrollBar);
    }
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        ScrollDraw();
    } else if (event.what == evMouseWheel && vScrollBar) {
        // The wheel moves the text as it would over the vertical bar.
        vScrollBar->SetValue(vScrollBar->value +
                             TScrollBar::kWheelSteps * event.mouse.wheel * vScrollBar->arStep);
        ClearEvent(event);
    }
}

} // namespace ui
