// TInputLine: a one-row text field of a dialog. It takes at most maxLen
// characters (code page 437), scrolls text wider than itself between arrow
// marks, edits in insert or overwrite mode and keeps a selection that typing
// replaces. Its data is a length-prefixed string of maxLen + 1 bytes.
#pragma once

#include <string>

#include "ui/views/view.h"

namespace ui {

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    std::string data; // code page 437, at most maxLen characters
    int maxLen;
    int curPos = 0;   // cursor, 0 to the text's length
    int firstPos = 0; // the first character shown
    int selStart = 0; // selection [selStart, selEnd)
    int selEnd = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;

    std::size_t DataSize() const override;
    void GetData(std::uint8_t* rec) const override;
    // Shows the new text all selected, so that typing replaces it.
    void SetData(const std::uint8_t* rec) override;

    // Selects the whole text (cursor at its end), or nothing (cursor at the
    // start).
    void SelectAll(bool enable);
    bool Overwriting() const { return GetState(sfCursorIns); }

    std::string_view ClassName() const override { return "TInputLine"; }

  private:
    int Length() const { return static_cast<int>(data.size()); }
    // Columns 1 to width - 2 show text; the outer two hold the arrows.
    int TextWidth() const { return size.x - 2; }
    bool CanScrollRight() const { return Length() - firstPos > TextWidth(); }
    int PositionAt(int localX) const;
    void KeepCursorVisible();
    void DeleteSelection();
    bool HandleKey(const KeyDownEvent& typed);
    bool MoveCursor(const KeyDownEvent& key);
    void TypeChar(std::uint8_t ch);
    void TrackMouse(TEvent& event);
    int WordLeft() const;
    int WordRight() const;
    int anchor_ = 0; // where a Shift or mouse selection started
};

} // namespace ui
