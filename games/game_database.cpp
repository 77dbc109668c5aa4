#include "games/game_database.h"

#include "app/commands.h"
#include "games/search.h"
#include "ui/core/memory_budget.h"
#include "ui/views/program.h"
#include "viewer/show_text_file.h"
#include "viewer/view_file_name.h"

namespace games {
namespace {
constexpr std::string_view kEntryTitle = "Eingabe";
constexpr std::string_view kOutputTitle = "Ausgabe";
} // namespace

bool GameDatabase::SentBy(const ui::TViewPtr<TGameForm>& dialog, const void* sender) {
    // Compared, never followed: the sender may be anything.
    return dialog &&
           (sender == dialog.get() || dialog->Owns(static_cast<const ui::TView*>(sender)));
}

void GameDatabase::Discard(ui::TViewPtr<TGameForm>& dialog) {
    TGameForm* form = dialog.get();
    dialog = nullptr;
    if (form && form->owner) form->owner->Dispose(form);
}

TGameForm* GameDatabase::Place(std::unique_ptr<TGameForm> form) {
    TGameForm* raw = form.get();
    return program_.InsertWindow(std::move(form)) ? raw : nullptr;
}

void GameDatabase::NewGame() {
    // Too little memory for one more record, or a full list: nothing at all.
    if (Games.Full() || ui::MemoryBudget::Available() < kGameRecordSize) return;
    Discard(GameDialog); // the entry form takes the field
    TGameRecord* record = Games.AppendGame();
    auto form = BuildGameForm(kEntryTitle, kEntryButtons);
    GameDialog = form.get();
    form->Show(*record);
    // Run by the application itself: the menu bar is unusable meanwhile and
    // no other dialog can touch the appended record.
    const std::uint16_t result = program_.ExecView(form);
    if (result == app::cmOK && form->Valid(app::cmOK)) {
        form->Store(*record);
        Games.RenumberGames();
    } else {
        // The blank record stays in the list.
        ui::Beep();
    }
    form.reset();
}

void GameDatabase::BrowseGames() {
    Discard(GameDialog);
    Discard(FoundDialog);
    Games.CurrentGame = Games.Head();
    if (Games.Empty()) return;
    ShowBrowseDialog();
}

void GameDatabase::SearchGames() {
    Discard(GameDialog);
    Discard(SearchDialog);
    Discard(FoundDialog);
    Games.CurrentGame = Games.Head();
    if (Games.Empty()) return;
    ShowSearchForm();
}

void GameDatabase::ShowBrowseDialog() {
    if (!Games.CurrentGame) return;
    auto form = BuildGameForm(kOutputTitle, kBrowseButtons);
    form->Show(*Games.CurrentGame);
    GameDialog = Place(std::move(form));
}

void GameDatabase::ShowSearchForm() {
    SearchQuery = TGameRecord{};
    auto form = BuildGameForm(kEntryTitle, kSearchButtons);
    form->Show(SearchQuery);
    SearchDialog = Place(std::move(form));
}

void GameDatabase::ShowFoundDialog() {
    if (!Games.CurrentGame) return;
    auto form = BuildGameForm(kOutputTitle, kFoundButtons);
    form->Show(*Games.CurrentGame);
    FoundDialog = Place(std::move(form));
}

void GameDatabase::ReplaceGames(const std::vector<TGameRecord>& records) {
    Discard(GameDialog);
    Discard(SearchDialog);
    Discard(FoundDialog);
    Games.Replace(records);
}

bool GameDatabase::HandleCommand(std::uint16_t command, const void* sender) {
    struct Route {
        std::uint16_t command;
        ui::TViewPtr<TGameForm> GameDatabase::*dialog;
        void (GameDatabase::*handler)();
    };
    static constexpr Route kRoutes[] = {
        {app::cmBrowseOk, &GameDatabase::GameDialog, &GameDatabase::BrowseOk},
        {app::cmBrowseCancel, &GameDatabase::GameDialog, &GameDatabase::BrowseCancel},
        {app::cmBrowseNext, &GameDatabase::GameDialog, &GameDatabase::BrowseNext},
        {app::cmBrowseDelete, &GameDatabase::GameDialog, &GameDatabase::BrowseDelete},
        {app::cmSearchOk, &GameDatabase::SearchDialog, &GameDatabase::SearchOk},
        {app::cmSearchCancel, &GameDatabase::SearchDialog, &GameDatabase::SearchCancel},
        {app::cmFoundOk, &GameDatabase::FoundDialog, &GameDatabase::FoundOk},
        {app::cmFoundCancel, &GameDatabase::FoundDialog, &GameDatabase::FoundCancel},
        {app::cmFoundNext, &GameDatabase::FoundDialog, &GameDatabase::FoundNext},
        {app::cmFoundDelete, &GameDatabase::FoundDialog, &GameDatabase::FoundDelete},
    };
    if (command == app::cmShowGameFile) {
        // "~P~artie" of the browse or the found dialog.
        if (SentBy(GameDialog, sender) || SentBy(FoundDialog, sender)) ShowGameFile();
        return true;
    }
    for (const Route& route : kRoutes) {
        if (route.command != command) continue;
        // A command from a dialog that is no longer the field's is stale.
        if (SentBy(this->*route.dialog, sender)) (this->*route.handler)();
        return true;
    }
    return false;
}

void GameDatabase::ShowGameFile() {
    const TGameRecord* game = Games.CurrentGame;
    // The name stored in the record, not the one being typed.
    if (!game || game->GameFile.Empty()) return;
    viewer::ViewFileName = game->GameFile.View();
    viewer::ShowTextFile(program_);
}

void GameDatabase::BrowseOk() {
    if (GameDialog->Valid(app::cmOK) && Games.CurrentGame) GameDialog->Store(*Games.CurrentGame);
    Discard(GameDialog);
}

void GameDatabase::BrowseCancel() {
    ui::Beep();
    Discard(GameDialog);
}

void GameDatabase::BrowseNext() {
    TGameRecord* game = Games.CurrentGame;
    if (game) GameDialog->Store(*game);
    Games.CurrentGame = game && game->Next ? game->Next : Games.Head();
    Discard(GameDialog);
    Discard(FoundDialog);
    ShowBrowseDialog();
}

void GameDatabase::BrowseDelete() {
    Discard(FoundDialog); // it shows the same game
    Games.DeleteCurrentGame();
    Discard(GameDialog);
    if (!Games.Empty()) ShowBrowseDialog();
}

void GameDatabase::SearchOk() {
    SearchDialog->Store(SearchQuery);
    Discard(SearchDialog);
    TGameRecord* match = FindGame(Games, SearchQuery);
    if (!match) return; // no message, CurrentGame as it was
    Discard(GameDialog);
    Discard(FoundDialog);
    Games.CurrentGame = match;
    ShowFoundDialog();
}

void GameDatabase::SearchCancel() {
    ui::Beep();
    Discard(SearchDialog);
}

void GameDatabase::FoundOk() {
    if (FoundDialog->Valid(app::cmOK) && Games.CurrentGame) FoundDialog->Store(*Games.CurrentGame);
    Discard(FoundDialog);
}

void GameDatabase::FoundCancel() {
    ui::Beep();
    Discard(FoundDialog);
}

void GameDatabase::FoundNext() {
    // The next game of the list, not the next match: from here on the user
    // is browsing.
    TGameRecord* game = Games.CurrentGame;
    if (game) FoundDialog->Store(*game);
    Games.CurrentGame = game && game->Next ? game->Next : Games.Head();
    Discard(FoundDialog);
    Discard(GameDialog);
    ShowBrowseDialog();
}

void GameDatabase::FoundDelete() {
    Discard(GameDialog); // it shows the same game
    Games.DeleteCurrentGame();
    Discard(FoundDialog);
    if (!Games.Empty()) ShowBrowseDialog();
}

} // namespace games
