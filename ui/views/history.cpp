#include "ui/views/history.h"

#include <algorithm>
#include <memory>

#include "ui/core/keys.h"
#include "ui/views/frame.h"
#include "ui/views/group.h"
#include "ui/views/history_list.h"
#include "ui/views/input_line.h"
#include "ui/views/scroll_bar.h"

namespace ui {
namespace {
constexpr std::uint8_t kLeftSide = 0xDE;  // ▐
constexpr std::uint8_t kDownArrow = 0x19; // ↓
constexpr std::uint8_t kRightSide = 0xDD; // ▌
// Palette indices of the history button.
constexpr std::uint8_t kArrow = 1, kSides = 2;
} // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                               TScrollBar* aVScrollBar, std::uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
    SetRange(HistoryCount(historyId));
    if (range > 0) FocusItem(0);
}

const TPalette& THistoryViewer::GetPalette() const {
    // Text and divider in the window's text colour, the focus in its
    // selected one.
    static const TPalette palette{6, 6, 7, 6, 6};
    return palette;
}

std::string THistoryViewer::GetText(int item, int maxLen) const {
    // A long text keeps its end, where a path has its file name.
    std::string text = HistoryStr(historyId, item);
    if (maxLen > 3 && static_cast<int>(text.size()) > maxLen)
        text = "..." + text.substr(text.size() - static_cast<std::size_t>(maxLen - 3));
    return text;
}

void THistoryViewer::SelectItem(int) {
    EndModal(cmOK);
}

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
    flags = wfClose;
    growMode = 0;
    TScrollBar* bar = StandardScrollBar(sbVertical);
    TRect r = GetExtent();
    r.Grow(-1, -1);
    viewer = Insert(std::make_unique<THistoryViewer>(r, nullptr, bar, historyId));
    viewer->Select();
}

const TPalette& THistoryWindow::GetPalette() const {
    // Passive and active frame, frame icons, scroll bar page area and
    // arrows, text, selected text.
    static const TPalette colors{19, 19, 21, 24, 25, 19, 20};
    return colors;
}

std::string THistoryWindow::Selection() const {
    return viewer && viewer->range > 0 ? HistoryStr(viewer->historyId, viewer->focused)
                                       : std::string();
}

void THistoryWindow::HandleEvent(TEvent& event) {
    // A press outside the window puts it away unchosen.
    if (event.what == evMouseDown && !ContainsMouse(event)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
        EndModal(cmCancel);
        ClearEvent(event);
    } else if (event.what == evCommand &&
               (event.message.command == cmCancel || event.message.command == cmOK)) {
        EndModal(event.message.command);
        ClearEvent(event);
    }
}

THistory::THistory(const TRect& bounds, TInputLine* aLink, std::uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    options |= ofPostProcess;
}

const TPalette& THistory::GetPalette() const {
    // Arrow, sides.
    static const TPalette palette{22, 23};
    return palette;
}

void THistory::Draw() {
    TDrawBuffer b(size.x);
    const std::uint8_t sides = GetColor(kSides);
    b.MoveChar(0, ' ', sides, size.x);
    b.MoveChar(0, kLeftSide, sides, 1);
    if (size.x > 1) b.MoveChar(1, kDownArrow, GetColor(kArrow), 1);
    if (size.x > 2) b.MoveChar(2, kRightSide, sides, 1);
    WriteLine(0, 0, size.x, size.y, b);
}

void THistory::OpenList() {
    if (!link || !owner || HistoryCount(historyId) == 0) return;
    link->Focus();
    // Below the line, as wide as the line and the button, inside the owner.
    const TRect line = link->GetBounds();
    TRect r(line.a.x - 1, line.b.y, origin.x + size.x + 1, line.b.y + kVisibleItems + 2);
    r.Intersect(owner->GetExtent());
    if (r.b.y - r.a.y < 3 || r.b.x - r.a.x < 4) return;
    auto window = std::make_unique<THistoryWindow>(r, historyId);
    if (owner->ExecView(window) == cmOK) {
        const std::string chosen = window->Selection();
        link->data = chosen.substr(0, static_cast<std::size_t>(link->maxLen));
        link->SelectAll(true);
    }
    link->DrawView();
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const bool downInItsLine = event.what == evKeyDown && event.keyDown.keyCode == kbDown && link &&
                               link->GetState(sfFocused);
    if (event.what == evMouseDown || downInItsLine) {
        ClearEvent(event);
        OpenList();
    }
}

} // namespace ui
