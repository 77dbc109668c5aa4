#include "viewer/text_viewer.h"

#include <algorithm>
#include <string>

#include "ui/core/low_memory.h"
#include "ui/views/message_box.h"
#include "viewer/text_file.h"
#include "viewer/text_reader.h"

namespace viewer {
namespace {
// The scroller's palette index of the text.
constexpr std::uint8_t kNormalText = 1;
} // namespace

TTextViewer::TTextViewer(const ui::TRect& bounds, ui::TScrollBar* aHScrollBar,
                         ui::TScrollBar* aVScrollBar, std::string_view fileName)
    : ui::TScroller(bounds, aHScrollBar, aVScrollBar),
      Lines(std::make_unique<TTextLineCollection>(kLinesLimit, kLinesDelta)) {
    growMode = ui::gfGrowHiX | ui::gfGrowHiY;
    const int longest = Load(fileName);
    SetLimit(longest, Lines->Count());
}

TTextViewer::~TTextViewer() = default;

int TTextViewer::Load(std::string_view fileName) {
    TextFile file = OpenTextFile(std::string(fileName));
    if (!file) {
        // The name is shown as it stands: the box does not interpret it.
        std::string message = "Cannot open file ";
        message.append(fileName);
        message.push_back('.');
        ui::MessageBox(message, ui::mfError | ui::mfOKButton);
        FileOpened = false;
        return 0;
    }
    int longest = 0;
    TextLineReader reader(file.Source(), kReadChunk);
    std::string line;
    // Memory is tested before every line; past the collection's limit the
    // rest of the file is left unread and what was read is shown.
    while (!reader.AtEnd() && !ui::LowMemory() &&
           Lines->Count() < ui::TCollection::MaxCollectionSize) {
        if (!reader.NextLine(line)) break;
        longest = std::max(longest, static_cast<int>(line.size()));
        Lines->AppendLine(line);
    }
    return longest;
}

void TTextViewer::Draw() {
    const std::uint8_t color = GetColor(kNormalText);
    const auto first = static_cast<std::size_t>(std::max(Delta.x, 0));
    int firstRow = 0, endRow = 0;
    RowsInDrawClip(firstRow, endRow);
    for (int row = firstRow; row < endRow; ++row) {
        ui::TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', color, size.x);
        const std::string_view text = Lines->LineAt(Delta.y + row);
        if (first < text.size())
            b.MoveStr(0, text.substr(first, static_cast<std::size_t>(size.x)), color);
        WriteLine(0, row, size.x, 1, b);
    }
}

bool TTextViewer::Valid(std::uint16_t) {
    return FileOpened;
}

} // namespace viewer
