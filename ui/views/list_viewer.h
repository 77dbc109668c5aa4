// TListViewer: a list of items in one or more columns, one of which has the
// focus. Arrows, PgUp/PgDn, Home/End, mouse clicks and the wheel move the
// focus; Enter or a double click chooses the focused item. A scroll bar, when
// given, follows the focus and moves it. Items come from GetText.
#pragma once

#include <string>

#include "ui/views/view.h"

namespace ui {

class TScrollBar;

class TListViewer : public TView {
  public:
    // The scroll bars belong to the same owner and live as long as the list.
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;

    // The text of an item, code page 437, at most maxLen characters shown.
    virtual std::string GetText(int item, int maxLen) const;
    virtual bool IsSelected(int item) const { return item == focused; }
    // Moves the focus to an item and scrolls it into view.
    virtual void FocusItem(int item);
    // The same, with the item kept inside the list.
    void FocusItemNum(int item);
    // The item was chosen: tells the owner (cmListItemSelected).
    virtual void SelectItem(int item);
    void SetRange(int aRange);

    // The item under a point of the view, or -1.
    int ItemAt(TPoint local) const;
    // Items one column shows, and the items of a whole page.
    int Rows() const { return size.y; }
    int PageItems() const { return size.y * numCols; }

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TListViewer"; }

    // Items that one notch of the wheel moves in a single column.
    static constexpr int kWheelItems = 3;

  private:
    int ColumnWidth() const;
    void UpdateScrollBars();
    bool MoveByKey(std::uint16_t keyCode);
    void TrackMouse(TEvent& event);
};

} // namespace ui
