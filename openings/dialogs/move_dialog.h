// "Zugeingabe": the move-input dialog and the box that names the opening.
#pragma once

#include <memory>
#include <string_view>

namespace ui {
class TDialog;
class TGroup;
} // namespace ui

namespace openings {

// The dialog of eight labelled move lines with "~O~k" and "~C~ancel"; its
// data is a TMoveRecord image.
std::unique_ptr<ui::TDialog> BuildMoveDialog();

// Runs the move input modally on `runner` (the application itself, so the
// bounds are screen positions). `moveDialog` designates the dialog while it
// runs and nothing afterwards. On "~O~k" the moves are classified into
// OpeningName and SeeUnder and true is returned; otherwise the bell sounds.
bool RunMoveInput(ui::TGroup& runner, ui::TDialog*& moveDialog);

// The result box: OpeningName and SeeUnder under the given title.
void ShowClassification(std::string_view title);

} // namespace openings
