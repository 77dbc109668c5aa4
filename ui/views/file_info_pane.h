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

  private:
    // "dd.mm.yyyy hh:mm" in local time.
    static std::string FormatTime(std::time_t time);
    // The second row, code page 437.
    std::string DetailsRow(int width) const;
    void ShowEntry(const TFileList& list);
    std::string folder_; // the first row, code page 437
    FileEntry entry_;
    bool hasEntry_ = false;
};

} // namespace ui
