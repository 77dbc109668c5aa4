// TOpeningApp: the program. Its palette, its menus and empty status line,
// and the dispatch of every command to the operation that handles it.
#pragma once

#include <memory>
#include <string_view>

#include "games/dialogs/game_database.h"
#include "ui/core/driver.h"
#include "ui/views/program.h"

namespace ui {
class TDialog;
class TMenuBar;
class TStatusLine;
} // namespace ui

namespace app {

// The title of the program's own boxes; the version is the project's.
inline constexpr std::string_view kProgramTitle = "Kalmora V" KALMORA_VERSION;

class TOpeningApp : public ui::TApplication {
  public:
    explicit TOpeningApp(ui::Driver& driver);
    ~TOpeningApp() override;

    // The move-input dialog while it runs; an observer only.
    // NOLINTNEXTLINE(readability-identifier-naming): the program's name
    ui::TDialog* MoveDialog = nullptr;
    // The games, the search query and the database dialogs.
    games::GameDatabase database{*this};

    const ui::TPalette& GetPalette() const override;
    void HandleEvent(ui::TEvent& event) override;
    static std::unique_ptr<ui::TMenuBar> InitMenuBar(ui::TRect r);
    static std::unique_ptr<ui::TStatusLine> InitStatusLine(ui::TRect r);
    void OutOfMemory() override;

    // The operations that the dispatch reaches.
    void ShowAbout();
    void MoveInput();
    void ShowClassification();
    void ShowTextFile();
    // Sets ViewFileName to the catalogue's file of an opening command (or
    // "partien.dat") and shows it.
    void ShowOpening(std::uint16_t command);

    // The 66 attributes of the program's palette.
    static const ui::TPalette& COpeningApp();

  private:
    // Runs the operation of a command, if it has one.
    void Dispatch(const ui::TEvent& event);
};

} // namespace app
