// The games database as the program runs it: the list, the search query and
// the three dialog fields, and every command of the "Datenbank" menu and of
// the database dialogs' buttons.
//
// The modeless dialogs follow one rule. The browse and the found dialog
// each show a game of the list and write only into that game, whatever
// happens to the list's other games; the search form writes only into the
// query. A dialog closes, its edits dropped as with its close icon, only
// when its game goes away (deleted in any dialog, or the list
// replaced by a load) or when a dialog of its kind is opened again. A
// button's command acts on the dialog whose button sent it.
#pragma once

#include <array>
#include <cstdint>

#include "base/pstring.h"
#include "games/dialogs/game_form.h"
#include "games/game_list.h"
#include "ui/core/event.h"
#include "ui/views/file_names.h"
#include "ui/views/view_ptr.h"

namespace ui {
class TProgram;
} // namespace ui

namespace games {

// The full path last chosen in either file dialog, code page 437, set before
// the file is opened. The program keeps it as it always has, but reads it
// nowhere: each file dialog starts from its wildcard and offers the names
// used before through the history list that both dialogs share.
extern base::PString<ui::kMaxPathLength> DatabaseFileName;

class GameDatabase {
  public:
    explicit GameDatabase(ui::TProgram& program) : program_(program) {}

    GameList gameList;
    // The query and the dialog fields keep the names the program has always
    // given them.
    // NOLINTBEGIN(readability-identifier-naming)
    TGameRecord SearchQuery;
    // Each designates its open dialog, and nothing once that dialog is gone.
    ui::TViewPtr<TGameForm> GameDialog;
    ui::TViewPtr<TGameForm> SearchDialog;
    ui::TViewPtr<TGameForm> FoundDialog;
    // NOLINTEND(readability-identifier-naming)

    // "Eingabe": a blank game appended, then filled in the modal entry form.
    void NewGame();
    // "Änderung": the browse dialog on the first game.
    void BrowseGames();
    // "Suchen": the search form on an empty query.
    void SearchGames();
    // The browse dialog on CurrentGame, the search form on SearchQuery. The
    // found dialog opens only from the search form's "Ok" (SearchOk), which
    // builds it before the form closes.
    void ShowBrowseDialog();
    void ShowSearchForm();

    // "Laden": a missing or unreadable file, a name that is no regular file
    // and a cancelled dialog do nothing. A file of the wrong length or with
    // too many records leaves the list as it was and says so in an error
    // box; so does memory running short, with the out-of-memory box. The
    // browse and found dialogs close before the list is replaced.
    void LoadDatabase();
    // "Speichern": every save that leaves the chosen file without the list
    // says so in an error box naming the file and the reason. The list never
    // changes.
    void SaveDatabase() const;

    // The menu's entries and the dialogs' buttons, each sent by `sender`;
    // any other command passes by.
    void HandleCommand(std::uint16_t command, const void* sender);

    // Replaces the list by the loaded one (a load): the dialogs that show its
    // games close first; the search form stays and searches the new list.
    // `loaded` gets the old records, for the caller to free.
    void ReplaceGames(GameList& loaded);

  private:
    // The buttons' handlers, each given the field of the dialog that sent
    // the command.
    void ShowGameFile(ui::TViewPtr<TGameForm>& dialog);
    void StoreAndClose(ui::TViewPtr<TGameForm>& dialog);
    void CancelDialog(ui::TViewPtr<TGameForm>& dialog);
    void NextGame(ui::TViewPtr<TGameForm>& dialog);
    void DeleteGame(ui::TViewPtr<TGameForm>& dialog);
    void SearchOk(ui::TViewPtr<TGameForm>& dialog);

    // Places a form on the desktop in the place of the field's dialog; the
    // old dialog stays when the program refuses the new one.
    void Place(std::unique_ptr<TGameForm> form, ui::TViewPtr<TGameForm>& field);
    // Sent by this dialog or one of its buttons.
    static bool SentBy(const ui::TViewPtr<TGameForm>& dialog, const void* sender);
    // Removes the dialog without storing its edits; the field designates
    // nothing from here on.
    static void Discard(ui::TViewPtr<TGameForm>& dialog);
    // The buttons that close their dialog to open another ask first: with
    // memory short they do nothing but show the out-of-memory box.
    bool RoomForADialog();
    // The fields of the browse and the found dialog, the two that show a
    // game of the list.
    std::array<ui::TViewPtr<TGameForm>*, 2> GameViews() { return {&GameDialog, &FoundDialog}; }

    ui::TProgram& program_;
};

} // namespace games
