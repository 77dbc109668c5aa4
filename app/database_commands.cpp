// The games database's operations: the database itself lives in games/.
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
void TOpeningApp::LoadDatabase() {}
void TOpeningApp::SaveDatabase() {}

} // namespace app
