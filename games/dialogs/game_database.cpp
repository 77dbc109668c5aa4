#include "games/dialogs/game_database.h"

#include "app/commands.h"
#include "base/memory_budget.h"
#include "games/search.h"
#include "ui/views/program.h"
#include "viewer/next_text_file.h"
#include "viewer/show_text_file.h"

namespace games {
namespace {
constexpr std::string_view kEntryTitle = "Eingabe";
constexpr std::string_view kOutputTitle = "Ausgabe";
} // namespace

bool GameDatabase::SentBy(const ui::TViewPtr<TGameForm>& dialog, const void* sender) {
    // Compared, never followed: the sender may be anything.
    return dialog &&
           (sender == dialog.Get() || dialog->Owns(static_cast<const ui::TView*>(sender)));
}

void GameDatabase::Discard(ui::TViewPtr<TGameForm>& dialog) {
    TGameForm* form = dialog.Get();
    dialog = nullptr;
    if (form && form->owner) form->owner->Dispose(form);
}

void GameDatabase::Place(std::unique_ptr<TGameForm> form, ui::TViewPtr<TGameForm>& field) {
    // Checked before the old dialog goes: refused for want of memory, the
    // command leaves the desktop as it was.
    form = program_.ValidView(std::move(form));
    if (!form) return;
    Discard(field);
    TGameForm* raw = form.get();
    field = program_.InsertWindow(std::move(form)) ? raw : nullptr;
}

bool GameDatabase::RoomForADialog() {
    base::MemoryBudget::Measure();
    if (!base::MemoryBudget::LowMemory()) return true;
    program_.ReportOutOfMemory();
    return false;
}

void GameDatabase::NewGame() {
    // Too little memory for one more record, or a full list: nothing at all.
    if (gameList.Full() || base::MemoryBudget::Available() < kGameRecordSize) return;
    // The entry form is the handler's own: the browse and found dialogs keep
    // their fields, their games and their edits beside it. It is built and
    // filled before its blank record is appended, and a form that cannot be
    // run takes its record out again: memory running out leaves no record
    // behind that the person never saw.
    auto form = BuildGameForm(kEntryTitle, kEntryButtons);
    form->Fill(TGameRecord{});
    TGameRecord* record = gameList.AppendGame();
    std::uint16_t result = app::cmCancel;
    try {
        // Run by the application itself: the menu bar is unusable meanwhile
        // and no other dialog can touch the appended record.
        result = program_.ExecView(form);
    } catch (...) {
        TGameRecord* current = gameList.CurrentGame;
        gameList.CurrentGame = record;
        gameList.DeleteCurrentGame();
        gameList.CurrentGame = current;
        throw;
    }
    if (result == app::cmOK && form->Valid(app::cmOK)) {
        form->Store(*record);
        gameList.RenumberGames();
    } else {
        // The blank record stays in the list.
        ui::Beep();
    }
    form.reset();
}

void GameDatabase::BrowseGames() {
    gameList.CurrentGame = gameList.Head();
    if (gameList.Empty()) return;
    ShowBrowseDialog();
}

void GameDatabase::SearchGames() {
    gameList.CurrentGame = gameList.Head();
    if (gameList.Empty()) return;
    ShowSearchForm();
}

// Each Show replaces an open dialog of its kind, once the new one is
// accepted.
void GameDatabase::ShowBrowseDialog() {
    if (!gameList.CurrentGame) return;
    auto form = BuildGameForm(kOutputTitle, kBrowseButtons);
    form->FillFromGame(*gameList.CurrentGame);
    Place(std::move(form), GameDialog);
}

void GameDatabase::ShowSearchForm() {
    SearchQuery = TGameRecord{};
    auto form = BuildGameForm(kEntryTitle, kSearchButtons);
    form->Fill(SearchQuery);
    Place(std::move(form), SearchDialog);
}

void GameDatabase::ReplaceGames(GameList& loaded) {
    for (ui::TViewPtr<TGameForm>* view : GameViews())
        Discard(*view);
    gameList.Swap(loaded);
    gameList.CurrentGame = nullptr;
}

void GameDatabase::HandleCommand(std::uint16_t command, const void* sender) {
    using Field = ui::TViewPtr<TGameForm> GameDatabase::*;
    struct Route {
        std::uint16_t command;
        Field dialog;
        void (GameDatabase::*handler)(ui::TViewPtr<TGameForm>&);
    };
    static constexpr Route kRoutes[] = {
        {app::cmBrowseOk, &GameDatabase::GameDialog, &GameDatabase::StoreAndClose},
        {app::cmBrowseCancel, &GameDatabase::GameDialog, &GameDatabase::CancelDialog},
        {app::cmShowGameFile, &GameDatabase::GameDialog, &GameDatabase::ShowGameFile},
        {app::cmBrowseNext, &GameDatabase::GameDialog, &GameDatabase::NextGame},
        {app::cmBrowseDelete, &GameDatabase::GameDialog, &GameDatabase::DeleteGame},
        {app::cmSearchOk, &GameDatabase::SearchDialog, &GameDatabase::SearchOk},
        {app::cmSearchCancel, &GameDatabase::SearchDialog, &GameDatabase::CancelDialog},
        {app::cmFoundOk, &GameDatabase::FoundDialog, &GameDatabase::StoreAndClose},
        {app::cmFoundCancel, &GameDatabase::FoundDialog, &GameDatabase::CancelDialog},
        {app::cmShowGameFile, &GameDatabase::FoundDialog, &GameDatabase::ShowGameFile},
        {app::cmFoundNext, &GameDatabase::FoundDialog, &GameDatabase::NextGame},
        {app::cmFoundDelete, &GameDatabase::FoundDialog, &GameDatabase::DeleteGame},
    };
    switch (command) {
    case app::cmGameNew:
        NewGame();
        return;
    case app::cmGameBrowse:
        BrowseGames();
        return;
    case app::cmGameSearch:
        SearchGames();
        return;
    case app::cmDatabaseLoad:
        LoadDatabase();
        return;
    case app::cmDatabaseSave:
        SaveDatabase();
        return;
    default:
        break;
    }
    for (const Route& route : kRoutes) {
        // A command from a dialog that is no longer the field's is stale.
        if (route.command == command && SentBy(this->*route.dialog, sender)) {
            (this->*route.handler)(this->*route.dialog);
            return;
        }
    }
}

// "~P~artie" of the browse and the found dialog.
void GameDatabase::ShowGameFile(ui::TViewPtr<TGameForm>& dialog) {
    const TGameRecord* game = dialog->Game();
    // The name stored in the record, not the one being typed.
    if (!game || game->GameFile.Empty()) return;
    viewer::ViewFileName = game->GameFile.View();
    viewer::ShowTextFile(program_);
}

// "~O~k" of the browse and the found dialog.
void GameDatabase::StoreAndClose(ui::TViewPtr<TGameForm>& dialog) {
    if (dialog->Valid(app::cmOK)) dialog->StoreIntoGame();
    Discard(dialog);
}

// "~C~ancel" of the three modeless dialogs: their edits are dropped.
void GameDatabase::CancelDialog(ui::TViewPtr<TGameForm>& dialog) {
    ui::Beep();
    Discard(dialog);
}

// "~N~ächste" of the browse and the found dialog: the edits are stored and
// the browse dialog shows the game after the dialog's own (after the last,
// the first); from the found dialog the search is not continued.
void GameDatabase::NextGame(ui::TViewPtr<TGameForm>& dialog) {
    if (!RoomForADialog()) return;
    const TGameRecord* game = dialog->Game();
    TGameRecord* next = game && game->Next ? game->Next : gameList.Head();
    if (!next) return;
    // Built first: memory running out for it leaves the dialog and its edits.
    auto form = BuildGameForm(kOutputTitle, kBrowseButtons);
    dialog->StoreIntoGame();
    form->FillFromGame(*next);
    gameList.CurrentGame = next;
    Discard(dialog);
    Place(std::move(form), GameDialog);
}

// "~L~öschen" of the browse and the found dialog: the dialog's own game goes,
// and with it every dialog that shows it; browsing goes on at the first game.
void GameDatabase::DeleteGame(ui::TViewPtr<TGameForm>& dialog) {
    if (!RoomForADialog()) return;
    TGameRecord* doomed = dialog->Game();
    // The browse dialog that goes on at the first game is built before the
    // game goes: memory running out for it leaves the game where it was.
    TGameRecord* first = doomed == gameList.Head() ? doomed->Next : gameList.Head();
    std::unique_ptr<TGameForm> next;
    if (first) {
        next = BuildGameForm(kOutputTitle, kBrowseButtons);
        next->FillFromGame(*first);
    }
    for (ui::TViewPtr<TGameForm>* view : GameViews())
        if (*view && (*view)->Game() == doomed) Discard(*view);
    gameList.CurrentGame = doomed;
    gameList.DeleteCurrentGame();
    if (next) Place(std::move(next), GameDialog);
}

void GameDatabase::SearchOk(ui::TViewPtr<TGameForm>& dialog) {
    if (!RoomForADialog()) return;
    TGameRecord query;
    dialog->Store(query);
    TGameRecord* match = FindGame(gameList, query);
    // The found dialog is built before the form closes: memory running out
    // for it leaves the form and what was typed into it.
    std::unique_ptr<TGameForm> found;
    if (match) {
        found = BuildGameForm(kOutputTitle, kFoundButtons);
        found->FillFromGame(*match);
    }
    SearchQuery = query;
    Discard(dialog);
    if (!found) return; // no message, CurrentGame as it was
    gameList.CurrentGame = match;
    Place(std::move(found), FoundDialog);
}

} // namespace games
