#include "ui/views/button_row.h"

#include <memory>

#include "ui/views/button.h"
#include "ui/views/group.h"

namespace ui {

void InsertButtons(TGroup& group, std::span<const ButtonSpec> buttons) {
    for (const ButtonSpec& b : buttons)
        group.Insert(std::make_unique<TButton>(b.bounds, b.text, b.command,
                                               b.isDefault ? bfDefault : bfNormal));
}

} // namespace ui
