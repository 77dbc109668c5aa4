// Opening a text window on a file of the catalogue or a game's file.
#include "viewer/show_text_file.h"
#include "app/opening_app.h"
#include "openings/dialogs/catalogue_commands.h"
#include "viewer/next_text_file.h"

namespace app {

void TOpeningApp::ShowOpening(std::uint16_t command) {
    const auto name = openings::CatalogueFileName(command);
    if (!name) return;
    viewer::ViewFileName = *name;
    ShowTextFile();
}

void TOpeningApp::ShowTextFile() {
    viewer::ShowTextFile(*this);
}

} // namespace app
