#include "games/dialogs/game_database.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "games/database_file.h"
#include "games/database_save_text.h"
#include "ui/views/desktop.h"
#include "ui/views/file_dialog.h"
#include "ui/views/message_box.h"
#include "ui/views/program.h"

namespace games {

base::PString<ui::kMaxPathLength> DatabaseFileName;

namespace {

constexpr std::uint8_t kDatabaseHistory = 1;

// Runs the file dialog; the chosen file's name for the file system, or
// nothing when the dialog was refused or cancelled.
std::optional<std::string> ChooseFile(ui::TProgram& program, std::string_view title,
                                      std::string& shownName) {
    auto dialog = program.ValidView(std::make_unique<ui::TFileDialog>(
        "*.*", title, "~D~ateiname", ui::fdOKButton, kDatabaseHistory));
    if (!dialog || !ui::TProgram::deskTop) return std::nullopt;
    const std::uint16_t result = ui::TProgram::deskTop->ExecView(dialog);
    if (result == ui::cmCancel) return std::nullopt;
    DatabaseFileName = dialog->GetFileName();
    shownName = std::filesystem::path(dialog->GetFileName()).filename().string();
    return dialog->GetFileSystemName();
}

void ShowError(const std::string& text) {
    if (!text.empty()) ui::MessageBox(text, ui::mfError | ui::mfOKButton);
}

} // namespace

void GameDatabase::LoadDatabase() {
    std::string shown;
    const auto path = ChooseFile(program_, "Daten laden", shown);
    if (!path) return;
    // Read beside the old list, which stays until the new one is whole.
    GameList loaded;
    const DatabaseProblem problem = LoadGameList(*path, loaded);
    if (problem == DatabaseProblem::CannotOpen) return;
    if (problem == DatabaseProblem::NoMemory) {
        loaded.Replace({});
        program_.ReportOutOfMemory();
        return;
    }
    if (problem != DatabaseProblem::None) {
        ShowError(DatabaseProblemText(problem, shown));
        return;
    }
    ReplaceGames(loaded);
}

void GameDatabase::SaveDatabase() const {
    std::string shown;
    const auto path = ChooseFile(program_, "Daten speichern", shown);
    if (!path) return;
    ShowError(DatabaseSaveText(SaveGameList(*path, gameList), shown));
}

} // namespace games
