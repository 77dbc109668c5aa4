// TFileDialog: asks for a file name. A name line with its label and history,
// the list of the dialog's directory, an information pane on the focused
// entry, and the buttons. The dialog keeps a directory of its own, starting
// at the current one, and never changes the process's current directory.
//
// On "O~K~" (or Enter) the name line decides: a wildcard lists its matches,
// a directory is changed into, a file is taken whether it exists or not, and
// an invalid name, a missing directory or a path longer than 255 characters
// is refused with a message box; the dialog stays open for all but a file.
#pragma once

#include <cstdint>
#include <string>

#include "ui/views/window.h"

namespace ui {

class TFileInfoPane;
class TFileList;
class TInputLine;

enum FileDialogOption : std::uint16_t {
    fdOKButton = 0x0001, // the buttons "O~K~" and "Cancel"; without it "Cancel" alone
};

class TFileDialog : public TDialog {
  public:
    // wildcard, title and label in code page 437.
    TFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputName,
                std::uint16_t options, std::uint8_t historyId);

    TInputLine* fileName = nullptr;
    TFileList* fileList = nullptr;
    TFileInfoPane* infoPane = nullptr;
    std::string wildCard; // code page 437
    std::uint8_t historyId;

    // The full path of the chosen file in code page 437, as shown (a name
    // read from the directory shows "?" for characters code page 437 lacks);
    // empty until a file has been chosen.
    std::string GetFileName() const;
    // The same path as the file system has it (UTF-8, real bytes): the name
    // to open.
    const std::string& GetFileSystemName() const { return chosen_; }
    // The directory the dialog shows, UTF-8.
    const std::string& Directory() const { return directory_; }

    bool Valid(std::uint16_t command) override;
    void HandleEvent(TEvent& event) override;
    std::string_view ClassName() const override { return "TFileDialog"; }

    static constexpr TPoint kSize{50, 20};

  private:
    void ChangeDirectory(const std::string& directory);
    void SetNameLine(std::string_view text);
    // The name line as the file system wants it.
    std::string TypedName() const;
    bool Refuse(std::string_view message);
    std::string directory_;
    std::string chosen_;
    // What the name line shows for the list's focused entry, and its path.
    std::string listShown_;
    std::string listPath_;
};

} // namespace ui
