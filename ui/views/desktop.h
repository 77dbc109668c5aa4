// TBackground and TDeskTop: the patterned area between the menu bar and the
// status line on which windows open.
#pragma once

#include "ui/views/group.h"

namespace ui {

class TBackground : public TView {
  public:
    TBackground(const TRect& bounds, std::uint8_t pattern);
    std::uint8_t pattern;
    void Draw() override;
    bool DrawsEveryCell() const override { return true; }
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TBackground"; }
};

class TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);
    // The view that paints the pattern; the application may put its own in
    // front of it.
    TBackground* background = nullptr;
    static constexpr std::uint8_t kDefaultPattern = 0xB0; // ░

    void HandleEvent(TEvent& event) override;
    std::string_view ClassName() const override { return "TDeskTop"; }
};

} // namespace ui
