// TButton: a face with a centred title and a shadow; pressing it sends its
// command. The default button also answers Enter.
#pragma once

#include <string>

#include "ui/views/view.h"

namespace ui {

enum ButtonFlag : std::uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,
    bfLeftJust = 0x02,
    bfBroadcast = 0x04,
};

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

    std::string title; // code page 437, "~x~" marks the hot letter
    std::uint16_t command;
    std::uint8_t flags;
    bool amDefault;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    virtual void Press();
    std::string_view ClassName() const override { return "TButton"; }

  private:
    void DrawState(bool down);
    void MakeDefault(bool enable);
    bool down_ = false;
};

} // namespace ui
