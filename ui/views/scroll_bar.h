// TScrollBar: a bar with an arrow at each end, page areas and an indicator
// that shows a value between a minimum and a maximum. Clicks on the arrows
// and the page areas step the value (repeating while the button is held),
// dragging the indicator sets it, and with keyboard handling it answers the
// scroll keys. Every change is broadcast to the owner.
#pragma once

#include "ui/views/view.h"

namespace ui {

enum ScrollBarOption : std::uint16_t {
    sbHorizontal = 0x0000,
    sbVertical = 0x0001,
    sbHandleKeyboard = 0x0002,
};

// The parts of a bar a mouse press can hit.
enum ScrollBarPart : std::uint8_t {
    sbLeftArrow,
    sbRightArrow,
    sbPageLeft,
    sbPageRight,
    sbUpArrow,
    sbDownArrow,
    sbPageUp,
    sbPageDown,
    sbIndicator,
};

class TScrollBar : public TView {
  public:
    // One column wide is vertical, anything else horizontal; the direction
    // stays whatever size the bar is given later.
    explicit TScrollBar(const TRect& bounds);

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

    bool Vertical() const { return vertical_; }

    // Arrow steps that one notch of the mouse wheel makes.
    static constexpr int kWheelSteps = 3;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TScrollBar"; }

    // Sets everything at once; the maximum is at least the minimum and the
    // value is kept between them.
    void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void SetRange(int aMin, int aMax);
    void SetValue(int aValue);

    // The change of value that a press on a part gives.
    int ScrollStep(ScrollBarPart part) const;
    // Called whenever the value changed: tells the owner.
    virtual void ScrollDraw();

  private:
    bool vertical_;
    // Length of the bar along its direction, at least 3.
    int BarLength() const;
    // Where the indicator stands, from 1 to BarLength() - 2.
    int IndicatorPos() const;
    // The value whose indicator would stand at pos.
    int ValueAt(int pos) const;
    // The cell along the bar under a screen point.
    int PosOf(TPoint where) const;
    ScrollBarPart PartAt(int pos) const;
    void Notify(std::uint16_t command);
    void TrackIndicator(TEvent& event);
    void RepeatPart(TEvent& event, ScrollBarPart part);
    bool HandleKey(std::uint16_t keyCode);
};

} // namespace ui
