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

// Where the top row's bracketed icons ("[■]", "[↑]") start, -1 for one the
// frame does not show. Drawing and clicking both go by this.
struct IconColumns {
    int close = -1;
    int zoom = -1;
};
constexpr int kIconWidth = 3;
bool Over(int icon, int x) {
    return icon >= 0 && x >= icon && x < icon + kIconWidth;
}

// Only an active window's frame has icons; the zoom icon needs some room.
IconColumns IconsOf(const TWindow* window, int width) {
    IconColumns icons;
    if (!window || !window->GetState(sfActive)) return icons;
    if (window->flags & wfClose) icons.close = 2;
    if ((window->flags & wfZoom) && width >= 8) icons.zoom = width - 5;
    return icons;
}

bool Zoomed(TWindow& window) {
    TPoint min, max;
    window.SizeLimits(min, max);
    return window.size == max;
}

void PutIcon(TDrawBuffer& b, int at, std::uint8_t mark, std::uint8_t color) {
    b.MoveChar(at, '[', color, 1);
    b.MoveChar(at + 1, mark, color, 1);
    b.MoveChar(at + 2, ']', color, 1);
}

// A row of the frame: `fill` between the two ends.
TDrawBuffer FrameRow(int w, std::uint8_t left, std::uint8_t fill, std::uint8_t right,
                     std::uint8_t color) {
    TDrawBuffer b(w);
    b.MoveChar(0, fill, color, w);
    b.PutChar(0, left);
    b.PutChar(w - 1, right);
    return b;
}

// The window's number, and its title with a blank on each side, centred
// between the close icon and whatever stands at the right (number, zoom
// icon) and keeping one frame character clear of each. The same room
// whether the window is active or not.
void PutCaption(TDrawBuffer& b, const TWindow& window, std::uint8_t numberColor,
                std::uint8_t titleColor) {
    const int w = b.Width();
    const std::uint8_t flags = window.flags;
    const bool numbered = window.number > 0 && window.number < 10;
    const int numberAt = (flags & wfZoom) ? w - 7 : w - 3;
    if (numbered && numberAt > 0)
        b.MoveChar(numberAt, static_cast<std::uint8_t>('0' + window.number), numberColor, 1);
    const int leftmost = (flags & wfClose) ? 6 : 1;
    const int rightmost = numbered ? numberAt - 2 : (flags & wfZoom) ? w - 7 : w - 2;
    const int margin = std::max(leftmost, w - 1 - rightmost);
    const int titleRoom = w - 2 * margin - 2;
    std::string_view title = window.GetTitle(std::max(titleRoom, 0));
    if (title.empty() || titleRoom <= 0) return;
    if (static_cast<int>(title.size()) > titleRoom)
        title = title.substr(0, static_cast<std::size_t>(titleRoom));
    const int len = static_cast<int>(title.size()) + 2;
    const int at = (w - len) / 2;
    b.MoveChar(at, ' ', titleColor, 1);
    b.MoveStr(at + 1, title, titleColor);
    b.MoveChar(at + len - 1, ' ', titleColor, 1);
}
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
    const int w = size.x;
    if (w <= 0 || size.y <= 0) return;
    auto* window = dynamic_cast<TWindow*>(owner);
    const bool active = owner && owner->GetState(sfActive);
    const Lines& l = active ? kDouble : kSingle;
    const std::uint8_t frameColor = GetColor(active ? kActiveFrame : kPassiveFrame);
    const std::uint8_t iconColor = GetColor(kIcons);

    TDrawBuffer top = FrameRow(w, l.tl, l.h, l.tr, frameColor);
    if (window) {
        PutCaption(top, *window, frameColor, GetColor(active ? kActiveTitle : kPassiveTitle));
        const IconColumns icons = IconsOf(window, w);
        if (icons.close >= 0) PutIcon(top, icons.close, kCloseMark, iconColor);
        if (icons.zoom >= 0)
            PutIcon(top, icons.zoom, Zoomed(*window) ? kUnzoomMark : kZoomMark, iconColor);
    }
    WriteLine(0, 0, w, 1, top);

    if (size.y > 2) WriteLine(0, 1, w, size.y - 2, FrameRow(w, l.v, ' ', l.v, frameColor));

    // The bottom row, with the resize handle of an active, growable window.
    if (size.y > 1) {
        TDrawBuffer bottom = FrameRow(w, l.bl, l.h, l.br, frameColor);
        if (active && window && (window->flags & wfGrow) && w >= 2) {
            bottom.MoveChar(w - 2, kSingle.h, iconColor, 1);
            bottom.MoveChar(w - 1, kSingle.br, iconColor, 1);
        }
        WriteLine(0, size.y - 1, w, 1, bottom);
    }
}

bool TFrame::TrackIcon(TEvent& event, int icon) {
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    const TPoint m = MakeLocal(event.mouse.where);
    return m.y == 0 && Over(icon, m.x);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Only a press is the frame's; every key passes it on the way.
    if (event.what != evMouseDown) return;
    auto* window = dynamic_cast<TWindow*>(owner);
    if (!window) return;
    const TPoint m = MakeLocal(event.mouse.where);
    const std::uint8_t flags = window->flags;
    const auto drag = [&](std::uint8_t mode) {
        TPoint min, max;
        window->SizeLimits(min, max);
        const TRect limits = window->owner ? window->owner->GetExtent() : GetExtent();
        window->DragView(event, static_cast<std::uint8_t>(window->dragMode | mode), limits, min,
                         max);
        ClearEvent(event);
    };
    if (m.y == 0) {
        const IconColumns icons = IconsOf(window, size.x);
        if (Over(icons.close, m.x)) {
            if (TrackIcon(event, icons.close)) PutEvent(TEvent::Command(cmClose, window));
            ClearEvent(event);
        } else if (Over(icons.zoom, m.x)) {
            if (TrackIcon(event, icons.zoom)) PutEvent(TEvent::Command(cmZoom, window));
            ClearEvent(event);
        } else if (event.mouse.doubleClick && (flags & wfZoom)) {
            PutEvent(TEvent::Command(cmZoom, window));
            ClearEvent(event);
        } else if (flags & wfMove) {
            drag(dmDragMove);
        }
    } else if ((flags & wfGrow) && m.y == size.y - 1 && m.x >= size.x - 2) {
        drag(dmDragGrow);
    }
}

} // namespace ui
