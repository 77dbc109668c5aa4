// TScroller: a view onto a larger virtual area, moved by a horizontal and a
// vertical scroll bar. Delta is the first visible column and line, Limit the
// size of the area. The bars show only while the scroller's window is active.
#pragma once

#include "ui/views/view.h"

namespace ui {

class TScrollBar;

class TScroller : public TView {
  public:
    // Either bar may be null.
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    // The first column and line shown, and the size of the area: the names
    // that the windowing layer's scrollers have always had.
    TPoint Delta; // NOLINT(readability-identifier-naming)
    TPoint Limit; // NOLINT(readability-identifier-naming)

    void ChangeBounds(const TRect& bounds) override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TScroller"; }

    // Sets the size of the area; the bars then run from 0 to the area less
    // the view's size, paging by the view's size less one.
    void SetLimit(int x, int y);
    // Scrolls so that column x and line y are the first visible ones.
    void ScrollTo(int x, int y);
    // Takes Delta from the bars and redraws when it changed.
    virtual void ScrollDraw();

    // A scroller whose rows show only what Delta and its content give
    // moves what it drew when only Delta.y changed, and draws the rows that
    // came in.
    void MoveDrawn(TRect& clip) override;
    void Drawn() override;

  protected:
    // True for a subclass whose rows follow Delta alone.
    virtual bool RowsFollowDelta() const { return false; }

  private:
    void ShowSBar(TScrollBar* bar);
    TPoint drawnDelta_;
    bool drawn_ = false;
};

} // namespace ui
