// Rows of buttons described as data: a dialog lists its buttons and inserts
// them in that order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/core/geometry.h"

namespace ui {

class TGroup;

struct ButtonSpec {
    std::string_view text; // code page 437, "~x~" marks the hot letter
    TRect bounds;
    std::uint16_t command;
    bool isDefault;
};

// Inserts the buttons in the order given.
void InsertButtons(TGroup& group, std::span<const ButtonSpec> buttons);

// "~O~k" (the default) and "~C~ancel" at the foot of a dialog of 76 x 20
// cells, the program's full-size dialogs.
constexpr std::array<ButtonSpec, 2> OkCancelRow(std::uint16_t ok, std::uint16_t cancel) {
    return {{
        {"~O~k", TRect(20, 17, 30, 19), ok, true},
        {"~C~ancel", TRect(40, 17, 50, 19), cancel, false},
    }};
}

} // namespace ui
