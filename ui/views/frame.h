// TFrame: the border of a window: title, number, close and zoom icons, and
// the handles for moving and resizing it with the mouse.
#pragma once

#include "ui/views/view.h"

namespace ui {

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    bool DrawsEveryCell() const override { return true; }
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TFrame"; }

  private:
    // Follows the mouse while a button is down over the icon starting at
    // that column; true when it is released over it.
    bool TrackIcon(TEvent& event, int icon);
};

} // namespace ui
