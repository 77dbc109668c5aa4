// The games database's operations: the database itself lives in games/.
#include "games/database_commands.h"
#include "app/opening_app.h"

namespace app {

void TOpeningApp::NewGame() {
    Database.NewGame();
}
void TOpeningApp::ShowBrowseDialog() {
    Database.BrowseGames();
}
void TOpeningApp::ShowSearchForm() {
    Database.SearchGames();
}
void TOpeningApp::ShowFoundDialog() {
    Database.ShowFoundDialog();
}
void TOpeningApp::LoadDatabase() {
    games::LoadDatabase(*this, Database);
}
void TOpeningApp::SaveDatabase() {
    games::SaveDatabase(*this, Database);
}

} // namespace app
