// The game form: nine labelled input lines, one per text field of a game,
// and a row of buttons. All four database dialogs are this form with their
// own title and buttons.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "games/game_fields.h"
#include "games/game_record.h"
#include "ui/core/geometry.h"
#include "ui/views/button_row.h"
#include "ui/views/window.h"

namespace games {

using FormButton = ui::ButtonSpec;

// Each field's input line, relative to the form, in the order of
// kGameFields; its label stands in the row above.
extern const std::array<ui::TRect, kGameFieldCount> kFieldLines;

// The four button rows; the first of each is the default button.
extern const std::array<FormButton, 2> kEntryButtons;
extern const std::array<FormButton, 5> kBrowseButtons;
extern const std::array<FormButton, 2> kSearchButtons;
extern const std::array<FormButton, 5> kFoundButtons;

// A dialog of the form. Run modally it ends on Esc like "~C~ancel"; placed
// on the desktop Esc does nothing in it.
class TGameForm : public ui::TDialog {
  public:
    using TDialog::TDialog;
    void HandleEvent(ui::TEvent& event) override;
    std::string_view ClassName() const override { return "TGameForm"; }

    // Fills the nine lines from a record, each all selected.
    void Fill(const TGameRecord& record);
    // Writes the nine lines back into the record; its number, reserved byte
    // and link stay as they are.
    void Store(TGameRecord& record) const;

    // Fills the form from a game of the list, which it shows from here on:
    // StoreIntoGame writes into that game. Whoever frees the game closes the
    // form first.
    void FillFromGame(TGameRecord& game);
    TGameRecord* Game() const { return game_; }
    void StoreIntoGame() const;

  private:
    TGameRecord* game_ = nullptr;
};

// Builds the form at (2,2)-(78,22) with the focus on the first line.
std::unique_ptr<TGameForm> BuildGameForm(std::string_view title,
                                         std::span<const FormButton> buttons);

} // namespace games
