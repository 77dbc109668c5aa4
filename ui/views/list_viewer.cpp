#include "ui/views/list_viewer.h"

#include <algorithm>

#include "ui/core/keys.h"
#include "ui/views/group.h"
#include "ui/views/scroll_bar.h"

namespace ui {
namespace {
constexpr std::uint8_t kDividerChar = 0xB3; // │
constexpr std::string_view kEmpty = "<empty>";
// Palette indices of a list viewer.
constexpr std::uint8_t kActive = 1, kInactive = 2, kFocusedItem = 3, kSelectedItem = 4,
                       kDivider = 5;
} // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds), numCols(std::max(aNumCols, 1)), hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast | evMouseWheel;
    UpdateScrollBars();
}

const TPalette& TListViewer::GetPalette() const {
    // Active, inactive, focused, selected, divider.
    static const TPalette palette{26, 26, 27, 28, 29};
    return palette;
}

std::string TListViewer::GetText(int, int) const {
    return {};
}

int TListViewer::ColumnWidth() const {
    return std::max(size.x / numCols, 1);
}

int TListViewer::ItemAt(TPoint local) const {
    if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y) return -1;
    const int col = std::min(local.x / ColumnWidth(), numCols - 1);
    const int item = topItem + col * Rows() + local.y;
    return item < range ? item : -1;
}

void TListViewer::Draw() {
    const bool active = GetState(sfSelected) && GetState(sfActive);
    const std::uint8_t normal = GetColor(active ? kActive : kInactive);
    const std::uint8_t focusedColor = GetColor(kFocusedItem);
    const std::uint8_t selectedColor = GetColor(kSelectedItem);
    const std::uint8_t divider = GetColor(kDivider);
    const int colWidth = ColumnWidth();
    cursor = {0, 0};
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', normal, size.x);
        for (int col = 0; col < numCols; ++col) {
            const int x = col * colWidth;
            // The last column takes what the others leave.
            const int width = col == numCols - 1 ? size.x - x : colWidth;
            const int textWidth = col == numCols - 1 ? width : width - 1;
            const int item = topItem + col * Rows() + y;
            std::uint8_t color = normal;
            if (item < range) {
                if (active && item == focused) {
                    color = focusedColor;
                    cursor = {x + 1, y};
                } else if (IsSelected(item)) {
                    color = selectedColor;
                }
                b.MoveChar(x, ' ', color, textWidth);
                std::string text = GetText(item, textWidth - 1);
                if (static_cast<int>(text.size()) > textWidth - 1)
                    text.resize(static_cast<std::size_t>(std::max(textWidth - 1, 0)));
                b.MoveStr(x + 1, text, color);
            } else if (item == 0 && range == 0) {
                b.MoveStr(x + 1, kEmpty.substr(0, static_cast<std::size_t>(textWidth - 1)), normal);
            }
            if (col < numCols - 1) b.MoveChar(x + width - 1, kDividerChar, divider, 1);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void TListViewer::UpdateScrollBars() {
    const int last = std::max(range - 1, 0);
    if (vScrollBar) vScrollBar->SetParams(focused, 0, last, std::max(Rows() - 1, 1), 1);
    if (hScrollBar) hScrollBar->SetParams(focused, 0, last, std::max(PageItems(), 1), Rows());
}

void TListViewer::SetRange(int aRange) {
    range = std::max(aRange, 0);
    if (focused >= range) focused = std::max(range - 1, 0);
    if (topItem > focused) topItem = 0;
    UpdateScrollBars();
    DrawView();
}

void TListViewer::FocusItem(int item) {
    focused = item;
    if (item < topItem) {
        topItem = numCols == 1 ? item : item - item % Rows();
    } else if (item >= topItem + PageItems()) {
        topItem = numCols == 1 ? item - Rows() + 1 : item - item % Rows() - Rows() * (numCols - 1);
    }
    topItem = std::max(topItem, 0);
    UpdateScrollBars();
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    if (range <= 0) return;
    FocusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::SelectItem(int) {
    if (!owner) return;
    TEvent e;
    e.what = evBroadcast;
    e.message = {cmListItemSelected, this};
    owner->HandleEvent(e);
}

void TListViewer::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) DrawView();
}

bool TListViewer::MoveByKey(std::uint16_t keyCode) {
    int to = focused;
    switch (keyCode) {
    case kbUp:
        to = focused - 1;
        break;
    case kbDown:
        to = focused + 1;
        break;
    case kbLeft:
        if (numCols == 1) return false;
        to = focused - Rows();
        break;
    case kbRight:
        if (numCols == 1) return false;
        to = focused + Rows();
        break;
    case kbPgUp:
        to = focused - (numCols == 1 ? Rows() - 1 : PageItems());
        break;
    case kbPgDn:
        to = focused + (numCols == 1 ? Rows() - 1 : PageItems());
        break;
    case kbHome:
    case kbCtrlPgUp:
        to = 0;
        break;
    case kbEnd:
    case kbCtrlPgDn:
        to = range - 1;
        break;
    default:
        return false;
    }
    FocusItemNum(to);
    return true;
}

void TListViewer::TrackMouse(TEvent& event) {
    const bool doubleClick = event.mouse.doubleClick;
    bool onItem = false;
    do {
        const TPoint local = MakeLocal(event.mouse.where);
        const int item = ItemAt(local);
        if (item >= 0) {
            onItem = true;
            if (item != focused) FocusItemNum(item);
        } else if (event.what == evMouseAuto || event.what == evMouseMove) {
            // Held above or below the list: it scrolls one item at a time.
            onItem = false;
            if (local.y < 0)
                FocusItemNum(focused - 1);
            else if (local.y >= size.y)
                FocusItemNum(focused + 1);
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (doubleClick && onItem) SelectItem(focused);
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown:
        TrackMouse(event);
        ClearEvent(event);
        break;
    case evMouseWheel:
        FocusItemNum(focused + event.mouse.wheel * (numCols == 1 ? kWheelItems : Rows()));
        ClearEvent(event);
        break;
    case evKeyDown:
        if (!GetState(sfSelected)) break;
        if (event.keyDown.keyCode == kbEnter && range > 0) {
            SelectItem(focused);
            ClearEvent(event);
        } else if (MoveByKey(event.keyDown.keyCode)) {
            ClearEvent(event);
        }
        break;
    case evBroadcast:
        if (event.message.command == cmScrollBarChanged && event.message.infoPtr != nullptr &&
            (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
            const auto* bar = static_cast<const TScrollBar*>(event.message.infoPtr);
            if (bar->value != focused) FocusItemNum(bar->value);
        }
        break;
    default:
        break;
    }
}

} // namespace ui
