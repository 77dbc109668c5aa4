#include "ui/views/label.h"

#include "ui/views/hot_key.h"

namespace ui {

TLabel::TLabel(const TRect& bounds, std::string_view aText, TView* aLink)
    : TView(bounds), text(aText), link(aLink) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

namespace {
// Palette indices of a label: its text, and its hot letter, each plain and
// with the linked view focused.
constexpr std::uint8_t kNormal = 1, kLight = 2, kShortcut = 3, kLightShortcut = 4;
} // namespace

const TPalette& TLabel::GetPalette() const {
    static const TPalette palette{7, 8, 9, 9};
    return palette;
}

void TLabel::Draw() {
    const std::uint16_t colors =
        light_ ? GetColor2(kLight, kLightShortcut) : GetColor2(kNormal, kShortcut);
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(colors & 0xFF), size.x);
    b.MoveCStr(1, text, colors);
    WriteLine(0, 0, size.x, 1, b);
}

void TLabel::FocusLink(TEvent& event) {
    if (link && (link->options & ofSelectable) && !link->GetState(sfDisabled)) link->Focus();
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown:
        FocusLink(event);
        break;
    case evKeyDown:
        if (HotKeyPressed(*this, event.keyDown, HotLetter(text))) FocusLink(event);
        break;
    case evBroadcast:
        if (link && event.message.infoPtr == link &&
            (event.message.command == cmReceivedFocus ||
             event.message.command == cmReleasedFocus)) {
            light_ = link->GetState(sfFocused);
            DrawView();
        }
        break;
    default:
        break;
    }
}

} // namespace ui
