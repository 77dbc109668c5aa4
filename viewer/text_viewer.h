// TTextViewer: the scrolling view of a text window. It reads the whole file
// into its lines while it is built and shows them byte for byte; it never
// reads the file again.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "ui/views/scroller.h"
#include "viewer/text_line_collection.h"

namespace viewer {

class TTextViewer : public ui::TScroller {
  public:
    // Loads the file by its code page 437 name. A file that cannot be opened
    // is reported in an error box, and the viewer is then not valid.
    TTextViewer(const ui::TRect& bounds, ui::TScrollBar* aHScrollBar, ui::TScrollBar* aVScrollBar,
                std::string_view fileName);
    ~TTextViewer() override;

    // The viewer's names of old.
    // NOLINTBEGIN(readability-identifier-naming)
    std::unique_ptr<TTextLineCollection> Lines;
    bool FileOpened = true;
    // NOLINTEND(readability-identifier-naming)

    void Draw() override;
    // Whether the file was opened, whatever the command.
    bool Valid(std::uint16_t command) override;
    std::string_view ClassName() const override { return "TTextViewer"; }

    // The line collection starts with room for this many lines and grows by
    // as many.
    static constexpr int kLinesLimit = 5;
    static constexpr int kLinesDelta = 5;

  protected:
    bool RowsFollowDelta() const override { return true; }

  private:
    // The file is read in pieces of this size.
    static constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

    // Reads lines until the end of the text, low memory or a full
    // collection; gives the length of the longest line.
    int Load(std::string_view fileName);
};

} // namespace viewer
