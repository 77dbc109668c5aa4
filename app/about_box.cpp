#include "app/opening_app.h"
#include "ui/views/text_box.h"

namespace app {

void TOpeningApp::ShowAbout() {
    ui::ShowTextBox(kProgramTitle, "\x0D"
                                   "\x03"
                                   "Geschrieben vom Kalmora-Team"
                                   "\x0D\x0D"
                                   "\x03"
                                   "Darf frei kopiert und weitergegeben werden"
                                   "\x0D\x0D"
                                   "\x03"
                                   "Mehr im Readme-File");
}

} // namespace app
