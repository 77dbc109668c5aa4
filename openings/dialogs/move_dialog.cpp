#include "openings/dialogs/move_dialog.h"

#include <array>

#include "app/commands.h"
#include "openings/classification_text.h"
#include "openings/classifier.h"
#include "openings/last_classification.h"
#include "openings/move_record.h"
#include "ui/views/button_row.h"
#include "ui/views/group.h"
#include "ui/views/input_line.h"
#include "ui/views/label.h"
#include "ui/views/program.h"
#include "ui/views/text_box.h"
#include "ui/views/window.h"

namespace openings {
namespace {

// Labels in record order: 1 White, 1 Black, 2 White, ... 4 Black.
constexpr std::array<std::string_view, TMoveRecord::kMoveCount> kMoveLabels = {
    "1.Zug Wei\xE1: ", "1.Zug Schwarz: ", "2.Zug Wei\xE1: ", "2.Zug Schwarz: ",
    "3.Zug Wei\xE1: ", "3.Zug Schwarz: ", "4.Zug Wei\xE1: ", "4.Zug Schwarz: "};

constexpr int kWhiteColumn = 14;
constexpr int kBlackColumn = 40;
constexpr int kFieldWidth = 21;

} // namespace

// Each label lies in the row above its input line; one move pair every
// three rows.
std::unique_ptr<ui::TDialog> BuildMoveDialog() {
    auto dialog = std::make_unique<ui::TDialog>(ui::TRect(2, 2, 78, 22), "Eingabe");
    for (std::size_t i = 0; i < kMoveLabels.size(); ++i) {
        const int x = i % 2 == 0 ? kWhiteColumn : kBlackColumn;
        const int y = 1 + 3 * static_cast<int>(i / 2);
        auto* line = dialog->Insert(
            std::make_unique<ui::TInputLine>(ui::TRect(x, y + 1, x + kFieldWidth, y + 2),
                                             static_cast<int>(TMoveRecord::kMoveLength)));
        dialog->Insert(std::make_unique<ui::TLabel>(ui::TRect(x, y, x + kFieldWidth, y + 1),
                                                    kMoveLabels[i], line));
    }
    ui::InsertButtons(*dialog, ui::OkCancelRow(app::cmOK, app::cmCancel));
    dialog->SelectNext(false); // from the last button round to move 1 White
    return dialog;
}

bool RunMoveInput(ui::TGroup& runner, ui::TDialog*& moveDialog) {
    TMoveRecord moves; // all eight moves empty
    auto dialog = BuildMoveDialog();
    moveDialog = dialog.get();
    TMoveRecord::Image image = moves.Encode();
    dialog->SetData(image.data());

    const std::uint16_t result = runner.ExecView(dialog);
    if (result != app::cmOK) {
        ui::Beep();
        dialog.reset();
        moveDialog = nullptr;
        return false;
    }
    dialog->GetData(image.data());
    dialog.reset();
    moveDialog = nullptr;
    moves = TMoveRecord::Decode(image);
    ClassifyOpening(moves);
    return true;
}

void ShowClassification(std::string_view title) {
    ui::ShowTextBox(title, BuildClassificationText());
}

} // namespace openings
