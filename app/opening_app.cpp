#include "app/opening_app.h"

#include "app/commands.h"
#include "ui/views/desktop.h"
#include "ui/views/menu_bar.h"
#include "ui/views/message_box.h"
#include "ui/views/status_line.h"

namespace app {
namespace {
constexpr std::uint8_t kDarkShade = 0xB2; // ▓
} // namespace

TOpeningApp::TOpeningApp(ui::Driver& driver)
    : ui::TApplication(driver, {&TOpeningApp::InitStatusLine, &TOpeningApp::InitMenuBar, {}}) {
    ui::ShadowSize = {0, 0};
    ui::TDeskTop* desk = ui::TProgram::deskTop;
    auto background = std::make_unique<ui::TBackground>(desk->GetExtent(), kDarkShade);
    desk->background = desk->Insert(std::move(background));
}

TOpeningApp::~TOpeningApp() = default;

void TOpeningApp::OutOfMemory() {
    ui::MessageBox("Nicht genug Speicher zur Ausf\x81"
                   "hrung",
                   ui::mfError | ui::mfOKButton);
}

void TOpeningApp::HandleEvent(ui::TEvent& event) {
    ui::TApplication::HandleEvent(event);
    if (event.what != ui::evCommand) return;
    Dispatch(event);
    // Whatever ran, and whether anything did: nothing handles a command
    // after the application.
    ClearEvent(event);
}

void TOpeningApp::Dispatch(const ui::TEvent& event) {
    const std::uint16_t command = event.message.command;
    if (command >= cmFirstOpening && command <= cmLastOpening) {
        ShowOpening(command);
        return;
    }
    switch (command) {
    case cmAbout:
        ShowAbout();
        break;
    case cmMoveInput:
        MoveInput();
        break;
    case cmShowGames:
        ShowOpening(command);
        break;
    default:
        // The "Datenbank" menu and the database dialogs' buttons; anything
        // else has no row and passes by.
        database.HandleCommand(command, event.message.infoPtr);
        break;
    }
}

} // namespace app
