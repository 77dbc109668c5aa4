#include "ui/views/button.h"

#include "ui/core/keys.h"
#include "ui/views/group.h"
#include "ui/views/hot_key.h"

namespace ui {
namespace {
constexpr std::uint8_t kShadowRight = 0xDC; // ▄
constexpr std::uint8_t kShadowBelow = 0xDF; // ▀
} // namespace

TButton::TButton(const TRect& bounds, std::string_view aTitle, std::uint16_t aCommand,
                 std::uint8_t aFlags)
    : TView(bounds), title(aTitle), command(aCommand), flags(aFlags),
      amDefault((aFlags & bfDefault) != 0) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

namespace {
// Palette indices of a button: the face of each kind, its hot letter, and
// the shadow.
constexpr std::uint8_t kNormalFace = 1, kDefaultFace = 2, kSelectedFace = 3, kDisabledFace = 4,
                       kNormalShortcut = 5, kDefaultShortcut = 6, kSelectedShortcut = 7,
                       kShadow = 8;
} // namespace

const TPalette& TButton::GetPalette() const {
    static const TPalette palette{10, 11, 12, 13, 14, 14, 14, 15};
    return palette;
}

void TButton::Draw() {
    DrawState(down_);
}

void TButton::DrawState(bool down) {
    std::uint16_t colors;
    if (GetState(sfDisabled))
        colors = GetColor2(kDisabledFace, kDisabledFace);
    else if (GetState(sfSelected) && GetState(sfActive))
        colors = GetColor2(kSelectedFace, kSelectedShortcut);
    else if (amDefault)
        colors = GetColor2(kDefaultFace, kDefaultShortcut);
    else
        colors = GetColor2(kNormalFace, kNormalShortcut);
    const std::uint8_t face = static_cast<std::uint8_t>(colors & 0xFF);
    const std::uint8_t shadow = GetColor(kShadow);
    const int faceWidth = size.x - 1;
    const int faceRow = size.y > 1 ? size.y / 2 - 1 : 0;
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', face, size.x);
        int start = 0;
        if (y == size.y - 1 && size.y > 1) {
            // The shadow row below the face.
            b.MoveChar(0, ' ', shadow, size.x);
            if (!down) b.MoveChar(1, kShadowBelow, shadow, size.x - 1);
        } else {
            if (down) {
                b.MoveChar(0, ' ', shadow, 1);
                start = 1;
            } else {
                b.MoveChar(faceWidth, y == 0 ? kShadowRight : 0xDB, shadow, 1);
            }
            b.MoveChar(start, ' ', face, faceWidth);
            if (y == faceRow) {
                const int l = CStrLen(title);
                const int x = (flags & bfLeftJust) ? 1 : (faceWidth - l) / 2;
                b.MoveCStr(start + (x < 0 ? 0 : x), title, colors);
            }
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void TButton::Press() {
    if (flags & bfBroadcast) {
        TEvent e;
        e.what = evBroadcast;
        e.message = {command, this};
        if (owner) owner->HandleEvent(e);
    } else {
        PutEvent(TEvent::Command(command, this));
    }
}

void TButton::MakeDefault(bool enable) {
    if ((flags & bfDefault) || !owner) return;
    TEvent e;
    e.what = evBroadcast;
    e.message = {enable ? static_cast<std::uint16_t>(cmGrabDefault)
                        : static_cast<std::uint16_t>(cmReleaseDefault),
                 this};
    owner->HandleEvent(e);
    amDefault = enable;
    DrawView();
}

void TButton::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & sfFocused) MakeDefault(enable);
}

void TButton::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (GetState(sfDisabled)) return;
        // Follow the mouse: the face goes down while the pointer is on it.
        TView::HandleEvent(event);
        bool over = true;
        down_ = true;
        DrawView();
        TEvent e = event;
        while (MouseEvent(e, evMouseMove | evMouseAuto)) {
            over = MouseInView(e.mouse.where);
            if (over != down_) {
                down_ = over;
                DrawView();
            }
        }
        over = MouseInView(e.mouse.where);
        down_ = false;
        DrawView();
        if (over) Press();
        ClearEvent(event);
        return;
    }
    TView::HandleEvent(event);
    switch (event.what) {
    case evKeyDown: {
        const bool space = event.keyDown.keyCode == kbNoKey && event.keyDown.charCode == ' ' &&
                           GetState(sfFocused);
        if (HotKeyPressed(*this, event.keyDown, HotLetter(title)) || space) {
            if (!GetState(sfDisabled)) {
                Press();
                ClearEvent(event);
            }
        }
        break;
    }
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            if (amDefault && !GetState(sfDisabled)) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (flags & bfDefault) {
                amDefault = event.message.command == cmReleaseDefault;
                DrawView();
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace ui
