#include "ui/views/input_line.h"

#include <algorithm>

#include "base/pstring.h"
#include "ui/core/keys.h"

namespace ui {
namespace {
constexpr std::uint8_t kLeftArrow = 0x11;  // ◄
constexpr std::uint8_t kRightArrow = 0x10; // ►

bool IsBlank(char c) {
    return c == ' ';
}
} // namespace

TInputLine::TInputLine(const TRect& bounds, int aMaxLen)
    : TView(bounds), maxLen(std::clamp(aMaxLen, 0, static_cast<int>(base::kMaxStringLength))) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

namespace {
// Palette indices of an input line.
constexpr std::uint8_t kPassive = 1, kActive = 2, kSelectedText = 3, kArrows = 4;
} // namespace

const TPalette& TInputLine::GetPalette() const {
    static const TPalette palette{19, 19, 20, 21};
    return palette;
}

void TInputLine::Draw() {
    const std::uint8_t color = GetColor(GetState(sfFocused) ? kActive : kPassive);
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', color, size.x);
    const int shown = std::max(0, std::min(TextWidth(), Length() - firstPos));
    if (shown > 0)
        b.MoveStr(1,
                  std::string_view(data).substr(static_cast<std::size_t>(firstPos),
                                                static_cast<std::size_t>(shown)),
                  color);
    const std::uint8_t arrows = GetColor(kArrows);
    if (firstPos > 0) b.MoveChar(0, kLeftArrow, arrows, 1);
    if (CanScrollRight()) b.MoveChar(size.x - 1, kRightArrow, arrows, 1);
    if (GetState(sfFocused)) {
        const int from = std::max(selStart - firstPos, 0);
        const int to = std::min(selEnd - firstPos, TextWidth());
        if (from < to) b.MoveChar(1 + from, 0, GetColor(kSelectedText), to - from);
    }
    WriteLine(0, 0, size.x, size.y, b);
    // The cursor is placed after the views are painted: no new repaint.
    cursor = {curPos - firstPos + 1, 0};
}

void TInputLine::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState == sfSelected || (aState == sfActive && GetState(sfSelected))) SelectAll(enable);
}

void TInputLine::SelectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? Length() : 0;
    curPos = selEnd;
    anchor_ = 0;
    firstPos = 0;
    KeepCursorVisible();
    DrawView();
}

std::size_t TInputLine::DataSize() const {
    return static_cast<std::size_t>(maxLen) + 1;
}

void TInputLine::GetData(std::uint8_t* rec) const {
    rec[0] = static_cast<std::uint8_t>(Length());
    for (int i = 0; i < maxLen; ++i)
        rec[i + 1] =
            i < Length() ? static_cast<std::uint8_t>(data[static_cast<std::size_t>(i)]) : 0;
}

void TInputLine::SetData(const std::uint8_t* rec) {
    const int n = std::min<int>(rec[0], maxLen);
    data.assign(reinterpret_cast<const char*>(rec + 1), static_cast<std::size_t>(n));
    SelectAll(true);
}

int TInputLine::PositionAt(int localX) const {
    return std::clamp(localX + firstPos - 1, 0, Length());
}

void TInputLine::KeepCursorVisible() {
    curPos = std::clamp(curPos, 0, Length());
    // The field stays filled when text before it could be shown.
    firstPos = std::min(firstPos, std::max(0, Length() - TextWidth()));
    if (firstPos > curPos) firstPos = curPos;
    firstPos = std::max({firstPos, curPos - TextWidth(), 0});
}

void TInputLine::DeleteSelection() {
    if (selStart < selEnd) {
        data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

int TInputLine::WordLeft() const {
    int p = curPos;
    while (p > 0 && IsBlank(data[static_cast<std::size_t>(p - 1)]))
        --p;
    while (p > 0 && !IsBlank(data[static_cast<std::size_t>(p - 1)]))
        --p;
    return p;
}

int TInputLine::WordRight() const {
    int p = curPos;
    while (p < Length() && !IsBlank(data[static_cast<std::size_t>(p)]))
        ++p;
    while (p < Length() && IsBlank(data[static_cast<std::size_t>(p)]))
        ++p;
    return p;
}

namespace {
// The WordStar control keys of an input line, as the keys they stand for.
std::uint16_t PlainKeyOf(std::uint16_t code) {
    switch (code) {
    case CtrlLetterCode('s'):
        return kbLeft;
    case CtrlLetterCode('d'):
        return kbRight;
    case CtrlLetterCode('a'):
        return kbCtrlLeft;
    case CtrlLetterCode('f'):
        return kbCtrlRight;
    case CtrlLetterCode('g'):
        return kbDel;
    case CtrlLetterCode('v'):
        return kbIns;
    default:
        return code;
    }
}
} // namespace

bool TInputLine::MoveCursor(const KeyDownEvent& key) {
    int to = curPos;
    switch (key.keyCode) {
    case kbLeft:
        to = curPos - 1;
        break;
    case kbRight:
        to = curPos + 1;
        break;
    case kbHome:
        to = 0;
        break;
    case kbEnd:
        to = Length();
        break;
    case kbCtrlLeft:
        to = WordLeft();
        break;
    case kbCtrlRight:
        to = WordRight();
        break;
    default:
        return false;
    }
    to = std::clamp(to, 0, Length());
    if (key.shift & kbShiftMask) {
        // The end of the selection away from the cursor stays put.
        if (selStart == selEnd)
            anchor_ = curPos;
        else
            anchor_ = curPos == selStart ? selEnd : selStart;
        curPos = to;
        selStart = std::min(anchor_, curPos);
        selEnd = std::max(anchor_, curPos);
    } else {
        curPos = to;
        selStart = selEnd = 0;
    }
    return true;
}

void TInputLine::TypeChar(std::uint8_t ch) {
    DeleteSelection();
    const auto at = static_cast<std::size_t>(curPos);
    if (Overwriting() && curPos < Length()) {
        data[at] = static_cast<char>(ch);
    } else if (Length() < maxLen) {
        data.insert(at, 1, static_cast<char>(ch));
    } else {
        return; // full: the character cannot be typed
    }
    ++curPos;
}

bool TInputLine::HandleKey(const KeyDownEvent& typed) {
    KeyDownEvent key = typed;
    key.keyCode = PlainKeyOf(typed.keyCode);
    if (MoveCursor(key)) return true;
    switch (key.keyCode) {
    case CtrlLetterCode('y'):
        // Clears the whole line.
        data.clear();
        curPos = firstPos = 0;
        selStart = selEnd = 0;
        return true;
    case kbBack:
        if (selStart < selEnd) {
            DeleteSelection();
        } else if (curPos > 0) {
            data.erase(static_cast<std::size_t>(curPos - 1), 1);
            --curPos;
        }
        return true;
    case kbDel:
        if (selStart < selEnd)
            DeleteSelection();
        else if (curPos < Length())
            data.erase(static_cast<std::size_t>(curPos), 1);
        return true;
    case kbIns:
        SetState(sfCursorIns, !GetState(sfCursorIns));
        return true;
    case kbNoKey:
        // Characters typed with Alt or Ctrl belong to others.
        if (key.charCode < 0x20 || (key.shift & (kbAltMask | kbCtrlMask))) return false;
        TypeChar(key.charCode);
        return true;
    default:
        return false;
    }
}

void TInputLine::TrackMouse(TEvent& event) {
    if (event.mouse.doubleClick) {
        SelectAll(true);
        return;
    }
    anchor_ = PositionAt(MakeLocal(event.mouse.where).x);
    do {
        // Beyond the edges the mouse counts as on the arrows.
        const int x = std::clamp(MakeLocal(event.mouse.where).x, 0, size.x - 1);
        // Held on an arrow, or dragged past an edge: the text scrolls.
        if (x < 1 && firstPos > 0)
            --firstPos;
        else if (x >= size.x - 1 && CanScrollRight())
            ++firstPos;
        curPos = PositionAt(x);
        selStart = std::min(anchor_, curPos);
        selEnd = std::max(anchor_, curPos);
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!GetState(sfSelected)) return;
    if (event.what == evMouseDown) {
        TrackMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        if (!HandleKey(event.keyDown)) return;
        KeepCursorVisible();
        DrawView();
        ClearEvent(event);
    }
}

} // namespace ui
