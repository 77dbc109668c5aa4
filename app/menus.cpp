#include "app/commands.h"
#include "app/opening_app.h"
#include "openings/catalogue.h"
#include "ui/views/menu_bar.h"
#include "ui/views/status_line.h"

namespace app {
namespace {

// An entry with no parameter text, no hot key and help context 0.
std::unique_ptr<ui::TMenuItem> Entry(std::string_view text, std::uint16_t command,
                                     std::unique_ptr<ui::TMenuItem> next = nullptr) {
    return ui::NewItem(text, "", 0, command, 0, std::move(next));
}

// One of the opening menus, from the catalogue in its order.
std::unique_ptr<ui::TMenu> OpeningMenu(openings::CatalogueMenu which) {
    std::unique_ptr<ui::TMenuItem> items;
    for (auto it = openings::kCatalogue.rbegin(); it != openings::kCatalogue.rend(); ++it)
        if (it->menu == which) items = Entry(it->text, it->command, std::move(items));
    return ui::NewMenu(std::move(items));
}

std::unique_ptr<ui::TMenu> DatabaseMenu() {
    return ui::NewMenu(
        Entry("Eingabe", cmGameNew,
              Entry("\x8E"
                    "nderung",
                    cmGameBrowse,
                    Entry("Suchen", cmGameSearch,
                          Entry("Laden", cmDatabaseLoad, Entry("Speichern", cmDatabaseSave))))));
}

std::unique_ptr<ui::TMenu> MiscMenu() {
    return ui::NewMenu(Entry("Zugeingabe", cmMoveInput, Entry("Partien", cmShowGames)));
}

std::unique_ptr<ui::TMenu> ProgramMenu() {
    return ui::NewMenu(Entry("\x9A"
                             "ber",
                             cmAbout, Entry("Exit", cmQuit)));
}

} // namespace

std::unique_ptr<ui::TMenuBar> TOpeningApp::InitMenuBar(ui::TRect r) {
    r.b.y = r.a.y + 1;
    auto menu = ui::NewMenu(ui::NewSubMenu(
        "~e~4", 0, OpeningMenu(openings::CatalogueMenu::E4),
        ui::NewSubMenu(
            "~d~4", 0, OpeningMenu(openings::CatalogueMenu::D4),
            ui::NewSubMenu(
                "D~i~verse", 0, OpeningMenu(openings::CatalogueMenu::Diverse),
                ui::NewSubMenu("D~a~tenbank", 0, DatabaseMenu(),
                               ui::NewSubMenu("~S~onstiges", 0, MiscMenu(),
                                              ui::NewSubMenu("~K~almora", 0, ProgramMenu())))))));
    return std::make_unique<ui::TMenuBar>(r, std::move(menu));
}

std::unique_ptr<ui::TStatusLine> TOpeningApp::InitStatusLine(ui::TRect r) {
    r.a.y = r.b.y - 1;
    return std::make_unique<ui::TStatusLine>(r, std::vector<ui::TStatusDef>{});
}

} // namespace app
