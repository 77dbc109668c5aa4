#include "ui/views/scroll_bar.h"

#include <algorithm>
#include <span>

#include "ui/core/keys.h"
#include "ui/views/group.h"

namespace ui {
namespace {
// Glyphs of code page 437.
constexpr std::uint8_t kUpArrow = 0x1E;    // ▲
constexpr std::uint8_t kDownArrow = 0x1F;  // ▼
constexpr std::uint8_t kLeftArrow = 0x11;  // ◄
constexpr std::uint8_t kRightArrow = 0x10; // ►
constexpr std::uint8_t kPageArea = 0xB1;   // ▒
constexpr std::uint8_t kIndicator = 0xFE;  // ■
// What a scroll key does to the value.
enum class KeyMove { ArrowBack, ArrowOn, PageBack, PageOn, ToMin, ToMax };
struct KeyBinding {
    std::uint16_t key;
    KeyMove move;
};
// Each with the WordStar control keys that do the same.
constexpr KeyBinding kVerticalKeys[] = {
    {kbUp, KeyMove::ArrowBack},   {CtrlLetterCode('e'), KeyMove::ArrowBack},
    {kbDown, KeyMove::ArrowOn},   {CtrlLetterCode('x'), KeyMove::ArrowOn},
    {kbPgUp, KeyMove::PageBack},  {CtrlLetterCode('r'), KeyMove::PageBack},
    {kbPgDn, KeyMove::PageOn},    {CtrlLetterCode('c'), KeyMove::PageOn},
    {kbCtrlPgUp, KeyMove::ToMin}, {kbCtrlPgDn, KeyMove::ToMax},
};
constexpr KeyBinding kHorizontalKeys[] = {
    {kbLeft, KeyMove::ArrowBack},    {CtrlLetterCode('s'), KeyMove::ArrowBack},
    {kbRight, KeyMove::ArrowOn},     {CtrlLetterCode('d'), KeyMove::ArrowOn},
    {kbCtrlLeft, KeyMove::PageBack}, {kbCtrlRight, KeyMove::PageOn},
    {kbHome, KeyMove::ToMin},        {kbEnd, KeyMove::ToMax},
};
} // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds), vertical_(bounds.Width() == 1) {
    eventMask |= evMouseWheel;
    // A bar on the right edge keeps to that edge and grows with the height;
    // one on the bottom edge keeps to it and grows with the width.
    if (Vertical())
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    else
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

namespace {
// Palette indices of a scroll bar.
constexpr std::uint8_t kPageColor = 1, kArrowColor = 2, kIndicatorColor = 3;
} // namespace

const TPalette& TScrollBar::GetPalette() const {
    static const TPalette palette{4, 5, 5};
    return palette;
}

int TScrollBar::BarLength() const {
    return std::max(Vertical() ? size.y : size.x, 3);
}

int TScrollBar::IndicatorPos() const {
    const long long range = static_cast<long long>(maxVal) - minVal;
    if (range <= 0) return 1;
    const long long steps = BarLength() - 3;
    return static_cast<int>(((value - minVal) * steps + range / 2) / range) + 1;
}

int TScrollBar::ValueAt(int pos) const {
    const long long steps = BarLength() - 3;
    if (steps <= 0) return minVal;
    const long long range = static_cast<long long>(maxVal) - minVal;
    const long long p = std::clamp(pos, 1, BarLength() - 2) - 1;
    return minVal + static_cast<int>((p * range + steps / 2) / steps);
}

int TScrollBar::PosOf(TPoint where) const {
    const TPoint local = MakeLocal(where);
    return Vertical() ? local.y : local.x;
}

ScrollBarPart TScrollBar::PartAt(int pos) const {
    const bool v = Vertical();
    const int last = (v ? size.y : size.x) - 1;
    if (pos <= 0) return v ? sbUpArrow : sbLeftArrow;
    if (pos >= last) return v ? sbDownArrow : sbRightArrow;
    const int indicator = IndicatorPos();
    if (pos < indicator) return v ? sbPageUp : sbPageLeft;
    if (pos > indicator) return v ? sbPageDown : sbPageRight;
    return sbIndicator;
}

void TScrollBar::Draw() {
    const bool v = Vertical();
    const int length = v ? size.y : size.x;
    if (length <= 0 || size.x <= 0 || size.y <= 0) return;
    const std::uint8_t pageColor = GetColor(kPageColor);
    const std::uint8_t arrowColor = GetColor(kArrowColor);
    const std::uint8_t indicatorColor = GetColor(kIndicatorColor);

    TDrawBuffer b(length);
    b.MoveChar(0, kPageArea, pageColor, length);
    b.MoveChar(0, v ? kUpArrow : kLeftArrow, arrowColor, 1);
    b.MoveChar(length - 1, v ? kDownArrow : kRightArrow, arrowColor, 1);
    if (length >= 3) b.MoveChar(IndicatorPos(), kIndicator, indicatorColor, 1);

    if (!v) {
        WriteLine(0, 0, length, 1, b);
        return;
    }
    WriteColumn(0, 0, length, b);
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    const int old = value;
    const int oldPos = IndicatorPos();
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    // The bar shows only where its thumb stands: a step that leaves the
    // thumb in its cell draws nothing.
    if (IndicatorPos() != oldPos) DrawView();
    if (old != value) ScrollDraw();
}

void TScrollBar::SetRange(int aMin, int aMax) {
    SetParams(value, aMin, aMax, pgStep, arStep);
}

void TScrollBar::SetValue(int aValue) {
    SetParams(aValue, minVal, maxVal, pgStep, arStep);
}

int TScrollBar::ScrollStep(ScrollBarPart part) const {
    switch (part) {
    case sbLeftArrow:
    case sbUpArrow:
        return -arStep;
    case sbRightArrow:
    case sbDownArrow:
        return arStep;
    case sbPageLeft:
    case sbPageUp:
        return -pgStep;
    case sbPageRight:
    case sbPageDown:
        return pgStep;
    default:
        return 0;
    }
}

void TScrollBar::ScrollDraw() {
    Notify(cmScrollBarChanged);
}

void TScrollBar::Notify(std::uint16_t command) {
    if (!owner) return;
    TEvent e;
    e.what = evBroadcast;
    e.message = {command, this};
    owner->HandleEvent(e);
}

void TScrollBar::RepeatPart(TEvent& event, ScrollBarPart part) {
    // Steps once on the press and again on every auto-repeat while the
    // mouse stays on the part it pressed.
    do {
        if (MouseInView(event.mouse.where) && PartAt(PosOf(event.mouse.where)) == part)
            SetValue(value + ScrollStep(part));
    } while (MouseEvent(event, evMouseAuto));
}

void TScrollBar::TrackIndicator(TEvent& event) {
    int last = IndicatorPos();
    while (MouseEvent(event, evMouseMove)) {
        const int pos = std::clamp(PosOf(event.mouse.where), 1, BarLength() - 2);
        if (pos != last) {
            last = pos;
            SetValue(ValueAt(pos));
        }
    }
}

bool TScrollBar::HandleKey(std::uint16_t keyCode) {
    const std::span<const KeyBinding> keys = Vertical()
                                                 ? std::span<const KeyBinding>(kVerticalKeys)
                                                 : std::span<const KeyBinding>(kHorizontalKeys);
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const KeyBinding& b) { return b.key == keyCode; });
    if (it == keys.end()) return false;
    switch (it->move) {
    case KeyMove::ArrowBack:
        SetValue(value - arStep);
        break;
    case KeyMove::ArrowOn:
        SetValue(value + arStep);
        break;
    case KeyMove::PageBack:
        SetValue(value - pgStep);
        break;
    case KeyMove::PageOn:
        SetValue(value + pgStep);
        break;
    case KeyMove::ToMin:
        SetValue(minVal);
        break;
    case KeyMove::ToMax:
        SetValue(maxVal);
        break;
    }
    return true;
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        Notify(cmScrollBarClicked);
        const ScrollBarPart part = PartAt(PosOf(event.mouse.where));
        if (part == sbIndicator)
            TrackIndicator(event);
        else
            RepeatPart(event, part);
        ClearEvent(event);
        break;
    }
    case evMouseWheel:
        SetValue(value + kWheelSteps * event.mouse.wheel * arStep);
        ClearEvent(event);
        break;
    case evKeyDown:
        if (GetState(sfVisible) && HandleKey(event.keyDown.keyCode)) ClearEvent(event);
        break;
    default:
        break;
    }
}

} // namespace ui
