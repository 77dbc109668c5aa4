#include "ui/views/file_dialog.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "ui/views/button.h"
#include "ui/views/file_info_pane.h"
#include "ui/views/file_list.h"
#include "ui/views/file_names.h"
#include "ui/views/history.h"
#include "ui/views/history_list.h"
#include "ui/views/input_line.h"
#include "ui/views/label.h"
#include "ui/views/message_box.h"
#include "ui/views/scroll_bar.h"

namespace ui {
namespace {

// Paths handed out whose shown form is not their real one, so that one
// chosen again from a history list still opens the real file.
std::map<std::string, std::string>& RealPaths() {
    static std::map<std::string, std::string> paths;
    return paths;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string StartDirectory() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string("/") : JoinPath(cwd.string(), ".");
}

} // namespace

TFileDialog::TFileDialog(std::string_view wildcard, std::string_view aTitle,
                         std::string_view inputName, std::uint16_t aOptions,
                         std::uint8_t aHistoryId)
    : TDialog(TRect({0, 0}, kSize), aTitle), wildCard(wildcard), historyId(aHistoryId),
      directory_(StartDirectory()) {
    options |= ofCentered;

    fileName =
        Insert(std::make_unique<TInputLine>(TRect(3, 3, 32, 4), static_cast<int>(kMaxPathLength)));
    Insert(
        std::make_unique<TLabel>(TRect(2, 2, 3 + CStrLen(inputName) + 1, 3), inputName, fileName));
    Insert(std::make_unique<THistory>(TRect(32, 3, 35, 4), fileName, historyId));

    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(3, 16, 35, 17)));
    fileList = Insert(std::make_unique<TFileList>(TRect(3, 6, 35, 16), bar));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), "~F~iles", fileList));

    if (aOptions & fdOKButton)
        Insert(std::make_unique<TButton>(TRect(37, 3, 47, 5), "O~K~", cmOK, bfDefault));
    Insert(std::make_unique<TButton>(TRect(37, 6, 47, 8), "Cancel", cmCancel, bfNormal));

    infoPane = Insert(std::make_unique<TFileInfoPane>(TRect(1, 17, kSize.x - 1, 19)));

    fileList->ReadDirectory(directory_, wildCard);
    SetNameLine(wildCard);
    fileName->Select();
}

std::string TFileDialog::GetFileName() const {
    return FileNameToCp437(chosen_);
}

void TFileDialog::SetNameLine(std::string_view text) {
    fileName->data = std::string(text.substr(0, static_cast<std::size_t>(fileName->maxLen)));
    fileName->SelectAll(true);
    listShown_.clear();
    listPath_.clear();
}

void TFileDialog::ChangeDirectory(const std::string& directory) {
    // A folder whose listing does not fit leaves the dialog where it was.
    fileList->ReadDirectory(directory, wildCard);
    directory_ = directory;
    SetNameLine(wildCard);
}

std::string TFileDialog::TypedName() const {
    if (!listShown_.empty() && fileName->data == listShown_) return listPath_;
    const std::string typed(Trimmed(fileName->data));
    const auto known = RealPaths().find(typed);
    return known != RealPaths().end() ? known->second : FileNameToUtf8(typed);
}

bool TFileDialog::Refuse(std::string_view message) {
    MessageBox(message, mfError | mfOKButton);
    // The name line takes the next try; typing replaces the refused name.
    fileName->Focus();
    fileName->SelectAll(true);
    return false;
}

bool TFileDialog::Valid(std::uint16_t command) {
    if (command != cmOK) return TDialog::Valid(command);
    const ResolvedName r = ResolveFileName(directory_, TypedName());
    switch (r.kind) {
    case NameKind::Empty:
        return false;
    case NameKind::Wildcard:
        wildCard = r.wildcard;
        ChangeDirectory(r.directory);
        return false;
    case NameKind::Directory:
        ChangeDirectory(r.path);
        return false;
    case NameKind::BadName:
        return Refuse("Invalid file name.");
    case NameKind::BadDirectory:
        return Refuse("Invalid directory.");
    case NameKind::TooLong:
        return Refuse("Path longer than " + std::to_string(kMaxPathLength) + " characters.");
    case NameKind::File:
        break;
    }
    if (!TDialog::Valid(command)) return false;
    chosen_ = r.path;
    const std::string shown = FileNameToCp437(chosen_);
    if (FileNameToUtf8(shown) != chosen_) RealPaths()[shown] = chosen_;
    HistoryAdd(historyId, shown);
    return true;
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what != evBroadcast || event.message.infoPtr != fileList) return;
    if (event.message.command == cmFileFocused) {
        // Typing in the name line is never overwritten by the list.
        const FileEntry* entry = fileList->FocusedEntry();
        if (!entry || fileName->GetState(sfSelected)) return;
        SetNameLine(entry->Shown());
        listShown_ = entry->Shown();
        listPath_ = fileList->PathOf(*entry);
    } else if (event.message.command == cmListItemSelected) {
        ClearEvent(event);
        PutEvent(TEvent::Command(cmOK, this));
    }
}

} // namespace ui
