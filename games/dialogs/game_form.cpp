#include "games/dialogs/game_form.h"

#include "app/commands.h"
#include "ui/core/keys.h"
#include "ui/views/input_line.h"
#include "ui/views/label.h"

namespace games {

const std::array<ui::TRect, kGameFieldCount> kFieldLines = {{
    {14, 2, 35, 3},   // Veranstaltung
    {14, 5, 35, 6},   // Datum
    {14, 8, 35, 9},   // Ausgang
    {14, 11, 35, 12}, // Eröffnung
    {40, 2, 61, 3},   // Name(Weiß)
    {40, 5, 46, 6},   // DWZ(Weiß)
    {40, 8, 61, 9},   // Name(Schwarz)
    {40, 11, 46, 12}, // DWZ(Schwarz)
    {28, 14, 49, 15}, // Partiedatei
}};

namespace {

// The browse and found rows differ only in their first column and in the
// commands of all but "~P~artie": five buttons ten wide, every 12 columns.
constexpr std::array<FormButton, 5> ViewingRow(int firstColumn, std::uint16_t ok,
                                               std::uint16_t cancel, std::uint16_t next,
                                               std::uint16_t erase) {
    constexpr std::array<std::string_view, 5> kTexts = {"~O~k", "~C~ancel", "~P~artie",
                                                        "~N~\x84"
                                                        "chste",
                                                        "~L~\x94"
                                                        "schen"};
    const std::array<std::uint16_t, 5> commands = {ok, cancel, app::cmShowGameFile, next, erase};
    std::array<FormButton, 5> row{};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int x = firstColumn + 12 * static_cast<int>(i);
        row[i] = {kTexts[i], ui::TRect(x, 17, x + 10, 19), commands[i], i == 0};
    }
    return row;
}

} // namespace

const std::array<FormButton, 2> kEntryButtons = ui::OkCancelRow(app::cmOK, app::cmCancel);
const std::array<FormButton, 5> kBrowseButtons =
    ViewingRow(10, app::cmBrowseOk, app::cmBrowseCancel, app::cmBrowseNext, app::cmBrowseDelete);
const std::array<FormButton, 2> kSearchButtons =
    ui::OkCancelRow(app::cmSearchOk, app::cmSearchCancel);
const std::array<FormButton, 5> kFoundButtons =
    ViewingRow(2, app::cmFoundOk, app::cmFoundCancel, app::cmFoundNext, app::cmFoundDelete);

void TGameForm::HandleEvent(ui::TEvent& event) {
    if (event.what == ui::evKeyDown && event.keyDown.keyCode == ui::kbEsc &&
        !GetState(ui::sfModal)) {
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
}

void TGameForm::Fill(const TGameRecord& record) {
    std::array<std::uint8_t, kGameFieldsSize> data{};
    WriteGameFields(record, data);
    SetData(data.data());
}

void TGameForm::Store(TGameRecord& record) const {
    std::array<std::uint8_t, kGameFieldsSize> data{};
    GetData(data.data());
    ReadGameFields(data, record);
}

void TGameForm::FillFromGame(TGameRecord& game) {
    game_ = &game;
    Fill(game);
}

void TGameForm::StoreIntoGame() const {
    if (game_) Store(*game_);
}

std::unique_ptr<TGameForm> BuildGameForm(std::string_view title,
                                         std::span<const FormButton> buttons) {
    auto form = std::make_unique<TGameForm>(ui::TRect(2, 2, 78, 22), title);
    for (std::size_t i = 0; i < kGameFields.size(); ++i) {
        const ui::TRect& bounds = kFieldLines[i];
        auto* line = form->Insert(
            std::make_unique<ui::TInputLine>(bounds, static_cast<int>(kGameFields[i].capacity)));
        const ui::TRect labelBounds(bounds.a.x, bounds.a.y - 1, bounds.b.x, bounds.a.y);
        form->Insert(std::make_unique<ui::TLabel>(labelBounds, kGameFields[i].label, line));
    }
    ui::InsertButtons(*form, buttons);
    form->SelectNext(false); // from the last button round to the first line
    return form;
}

} // namespace games
