// TFileInfoPane: two rows under a file list that show the folder listed
// with its wildcard ("/srv/partien/*.*"), then the focused entry's name,
// size and date.
#pragma once

#include <string>

#include "ui/views/file_list.h"

namespace ui {

class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TFileInfoPane"; }

    // What the rows show, code page 437.
    const std::string& FolderRow() const { return folder_; }
    std::string DetailsRow(int width) const;

    // "dd.mm.yyyy hh:mm" in local time.
    static std::string FormatTime(std::time_t time);

  private:
    void ShowEntry(const TFileList& list);
    std::string folder_;
    FileEntry entry_;
    bool hasEntry_ = false;
};

} // namespace ui
