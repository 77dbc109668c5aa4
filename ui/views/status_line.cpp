#include "ui/views/status_line.h"

#include "ui/views/group.h"

namespace ui {

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), defs_(std::move(defs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

namespace {
// Palette indices of the status line (the menu's roles).
constexpr std::uint8_t kNormal = 1, kShortcut = 3;
} // namespace

const TPalette& TStatusLine::GetPalette() const {
    static const TPalette palette{2, 3, 4, 5, 6, 7};
    return palette;
}

const std::vector<TStatusItem>* TStatusLine::Items() const {
    for (const auto& d : defs_)
        if (helpCtx >= d.minHelp && helpCtx <= d.maxHelp) return &d.items;
    return nullptr;
}

void TStatusLine::Draw() {
    TDrawBuffer b(size.x);
    const std::uint8_t normal = GetColor(kNormal);
    b.MoveChar(0, ' ', normal, size.x);
    if (const auto* items = Items()) {
        int x = 1;
        for (const auto& item : *items) {
            if (item.text.empty()) continue;
            const int l = CStrLen(item.text);
            if (x + l + 1 >= size.x) break;
            b.MoveCStr(x, item.text, GetColor2(kNormal, kShortcut));
            x += l + 2;
        }
    }
    WriteLine(0, 0, size.x, 1, b);
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != evKeyDown) return;
    if (const auto* items = Items()) {
        for (const auto& item : *items) {
            if (item.keyCode != 0 && item.keyCode == event.keyDown.keyCode) {
                PutEvent(TEvent::Command(item.command));
                ClearEvent(event);
                return;
            }
        }
    }
}

} // namespace ui
