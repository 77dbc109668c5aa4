#include "games/game_form.h"

#include "app/commands.h"
#include "games/game_fields.h"
#include "ui/core/keys.h"
#include "ui/views/button.h"
#include "ui/views/input_line.h"
#include "ui/views/label.h"

namespace games {

const std::array<FormButton, 2> kEntryButtons = {{
    {"~O~k", {20, 17, 30, 19}, app::cmOK, true},
    {"~C~ancel", {40, 17, 50, 19}, app::cmCancel, false},
}};

// The browse and found rows differ only in their columns (steps of 12 from
// 10 and from 2) and in the commands of all but "~P~artie".
const std::array<FormButton, 5> kBrowseButtons = {{
    {"~O~k", {10, 17, 20, 19}, app::cmBrowseOk, true},
    {"~C~ancel", {22, 17, 32, 19}, app::cmBrowseCancel, false},
    {"~P~artie", {34, 17, 44, 19}, app::cmShowGameFile, false},
    {"~N~\x84"
     "chste",
     {46, 17, 56, 19},
     app::cmBrowseNext,
     false},
    {"~L~\x94"
     "schen",
     {58, 17, 68, 19},
     app::cmBrowseDelete,
     false},
}};

const std::array<FormButton, 2> kSearchButtons = {{
    {"~O~k", {20, 17, 30, 19}, app::cmSearchOk, true},
    {"~C~ancel", {40, 17, 50, 19}, app::cmSearchCancel, false},
}};

const std::array<FormButton, 5> kFoundButtons = {{
    {"~O~k", {2, 17, 12, 19}, app::cmFoundOk, true},
    {"~C~ancel", {14, 17, 24, 19}, app::cmFoundCancel, false},
    {"~P~artie", {26, 17, 36, 19}, app::cmShowGameFile, false},
    {"~N~\x84"
     "chste",
     {38, 17, 48, 19},
     app::cmFoundNext,
     false},
    {"~L~\x94"
     "schen",
     {50, 17, 60, 19},
     app::cmFoundDelete,
     false},
}};

void TGameForm::HandleEvent(ui::TEvent& event) {
    if (event.what == ui::evKeyDown && event.keyDown.keyCode == ui::kbEsc &&
        !GetState(ui::sfModal)) {
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
}

void TGameForm::Show(const TGameRecord& record) {
    std::array<std::uint8_t, kGameFieldsSize> data{};
    WriteGameFields(record, data);
    SetData(data.data());
}

void TGameForm::Store(TGameRecord& record) const {
    std::array<std::uint8_t, kGameFieldsSize> data{};
    GetData(data.data());
    ReadGameFields(data, record);
}

std::unique_ptr<TGameForm> BuildGameForm(std::string_view title,
                                         std::span<const FormButton> buttons) {
    auto form = std::make_unique<TGameForm>(ui::TRect(2, 2, 78, 22), title);
    for (const GameField& field : kGameFields) {
        auto* line = form->Insert(
            std::make_unique<ui::TInputLine>(field.line, static_cast<int>(field.capacity)));
        form->Insert(std::make_unique<ui::TLabel>(field.labelBounds, field.label, line));
    }
    for (const FormButton& b : buttons)
        form->Insert(std::make_unique<ui::TButton>(b.bounds, b.text, b.command,
                                                   b.isDefault ? ui::bfDefault : ui::bfNormal));
    form->SelectNext(false); // from the last button round to the first line
    return form;
}

} // namespace games
