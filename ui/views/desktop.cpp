#include "ui/views/desktop.h"

#include "ui/core/keys.h"

namespace ui {

TBackground::TBackground(const TRect& bounds, std::uint8_t aPattern)
    : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

namespace {
// The one palette index of the background.
constexpr std::uint8_t kPattern = 1;
} // namespace

const TPalette& TBackground::GetPalette() const {
    static const TPalette palette{1};
    return palette;
}

void TBackground::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, pattern, GetColor(kPattern), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    TRect r = GetExtent();
    background = Insert(std::make_unique<TBackground>(r, kDefaultPattern));
}

void TDeskTop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmNext:
            SelectNext(false);
            ClearEvent(event);
            break;
        case cmPrev:
            if (current) current->PutEvent(TEvent::Command(cmNext));
            ClearEvent(event);
            break;
        default:
            break;
        }
    }
}

} // namespace ui
