// "Zugeingabe" and its result box; the dialog itself belongs to the openings.
#include "app/opening_app.h"
#include "openings/dialogs/move_dialog.h"

namespace app {

void TOpeningApp::MoveInput() {
    if (openings::RunMoveInput(*this, MoveDialog)) ShowClassification();
}

void TOpeningApp::ShowClassification() {
    openings::ShowClassification(kProgramTitle);
}

} // namespace app
