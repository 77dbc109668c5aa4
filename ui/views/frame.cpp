#include "ui/views/frame.h"

#include <algorithm>

#include "ui/views/group.h"
#include "ui/views/window.h"

namespace ui {
namespace {
// Box characters of code page 437: single lines for a passive frame,
// double lines for the active one.
struct Lines {
    std::uint8_t tl, tr, bl, br, h, v;
};
constexpr Lines kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr Lines kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr std::uint8_t kCloseMark = 0xFE;  // ■
constexpr std::uint8_t kZoomMark = 0x18;   // ↑
constexpr std::uint8_t kUnzoomMark = 0x12; // ↕
} // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

// Palette indices of a frame.
constexpr std::uint8_t kPassiveFrame = 1, kPassiveTitle = 2, kActiveFrame = 3, kActiveTitle = 4,
                       kIcons = 5;

const TPalette& TFrame::GetPalette() const {
    static const TPalette palette{1, 1, 2, 2, 3};
    return palette;
}

void TFrame::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) DrawView();
}

void TFrame::Draw() {
    auto* window = dynamic_cast<TWindow*>(owner);
    const bool active = owner && owner->GetState(sfActive);
    const Lines& l = active ? kDouble : kSingle;
    const std::uint8_t frameColor = GetColor(active ? kActiveFrame : kPassiveFrame);
    const std::uint8_t titleColor = GetColor(active ? kActiveTitle : kPassiveTitle);
    const std::uint8_t iconColor = GetColor(kIcons);
    const int w = size.x;
    if (w <= 0 || size.y <= 0) return;

    TDrawBuffer b(w);
    // Top row.
    b.MoveChar(0, l.h, frameColor, w);
    b.PutChar(0, l.tl);
    b.PutChar(w - 1, l.tr);
    const std::uint8_t flags = window ? window->flags : 0;
    const bool numbered = window && window->number > 0 && window->number < 10;
    const int numberAt = (flags & wfZoom) ? w - 7 : w - 3;
    if (numbered && numberAt > 0)
        b.MoveChar(numberAt, static_cast<std::uint8_t>('0' + window->number), frameColor, 1);
    // The title, with a blank on each side, is centred between the close
    // icon and whatever stands at the right (number, zoom icon), keeping one
    // frame character clear of each. The same room whether active or not.
    const int leftmost = (flags & wfClose) ? 6 : 1;
    const int rightmost = numbered ? numberAt - 2 : (flags & wfZoom) ? w - 7 : w - 2;
    const int margin = std::max(leftmost, w - 1 - rightmost);
    const int titleRoom = w - 2 * margin - 2;
    if (window) {
        std::string_view title = window->GetTitle(titleRoom > 0 ? titleRoom : 0);
        if (!title.empty() && titleRoom > 0) {
            if (static_cast<int>(title.size()) > titleRoom)
                title = title.substr(0, static_cast<std::size_t>(titleRoom));
            const int len = static_cast<int>(title.size()) + 2;
            const int at = (w - len) / 2;
            b.MoveChar(at, ' ', titleColor, 1);
            b.MoveStr(at + 1, title, titleColor);
            b.MoveChar(at + len - 1, ' ', titleColor, 1);
        }
    }
    if (active) {
        if (flags & wfClose) {
            b.MoveChar(2, '[', iconColor, 1);
            b.MoveChar(3, kCloseMark, iconColor, 1);
            b.MoveChar(4, ']', iconColor, 1);
        }
        if ((flags & wfZoom) && w >= 8) {
            TPoint min, max;
            window->SizeLimits(min, max);
            const bool zoomed = window->size == max;
            b.MoveChar(w - 5, '[', iconColor, 1);
            b.MoveChar(w - 4, zoomed ? kUnzoomMark : kZoomMark, iconColor, 1);
            b.MoveChar(w - 3, ']', iconColor, 1);
        }
    }
    WriteLine(0, 0, w, 1, b);

    // Sides and interior.
    TDrawBuffer mid(w);
    mid.MoveChar(0, ' ', frameColor, w);
    mid.PutChar(0, l.v);
    mid.PutChar(w - 1, l.v);
    if (size.y > 2) WriteLine(0, 1, w, size.y - 2, mid);

    // Bottom row, with the resize handle of an active, growable window.
    if (size.y > 1) {
        TDrawBuffer bottom(w);
        bottom.MoveChar(0, l.h, frameColor, w);
        bottom.PutChar(0, l.bl);
        bottom.PutChar(w - 1, l.br);
        if (active && (flags & wfGrow) && w >= 2) {
            bottom.MoveChar(w - 2, kSingle.h, iconColor, 1);
            bottom.MoveChar(w - 1, kSingle.br, iconColor, 1);
        }
        WriteLine(0, size.y - 1, w, 1, bottom);
    }
}

bool TFrame::TrackIcon(TEvent& event, int from, int to) {
    auto over = [&](const TEvent& e) {
        const TPoint m = MakeLocal(e.mouse.where);
        return m.y == 0 && m.x >= from && m.x <= to;
    };
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    return over(event);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    auto* window = dynamic_cast<TWindow*>(owner);
    if (!window || event.what != evMouseDown) return;
    const TPoint m = MakeLocal(event.mouse.where);
    const std::uint8_t flags = window->flags;
    if (m.y == 0) {
        if ((flags & wfClose) && window->GetState(sfActive) && m.x >= 2 && m.x <= 4) {
            if (TrackIcon(event, 2, 4)) PutEvent(TEvent::Command(cmClose, window));
            ClearEvent(event);
            return;
        }
        if ((flags & wfZoom) && window->GetState(sfActive) && m.x >= size.x - 5 &&
            m.x <= size.x - 3) {
            if (TrackIcon(event, size.x - 5, size.x - 3)) PutEvent(TEvent::Command(cmZoom, window));
            ClearEvent(event);
            return;
        }
        if (event.mouse.doubleClick && (flags & wfZoom)) {
            PutEvent(TEvent::Command(cmZoom, window));
            ClearEvent(event);
            return;
        }
        if (flags & wfMove) {
            TPoint min, max;
            window->SizeLimits(min, max);
            const TRect limits = window->owner ? window->owner->GetExtent() : GetExtent();
            window->DragView(event, static_cast<std::uint8_t>(window->dragMode | dmDragMove),
                             limits, min, max);
            ClearEvent(event);
        }
    } else if ((flags & wfGrow) && m.y == size.y - 1 && m.x >= size.x - 2) {
        TPoint min, max;
        window->SizeLimits(min, max);
        const TRect limits = window->owner ? window->owner->GetExtent() : GetExtent();
        window->DragView(event, static_cast<std::uint8_t>(window->dragMode | dmDragGrow), limits,
                         min, max);
        ClearEvent(event);
    }
}

} // namespace ui
