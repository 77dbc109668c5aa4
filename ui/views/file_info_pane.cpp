#include "ui/views/file_info_pane.h"

#include <cstdio>

#include "ui/views/file_names.h"

namespace ui {
namespace {
// Palette index of the pane's text.
constexpr std::uint8_t kText = 1;
} // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
    eventMask |= evBroadcast;
}

const TPalette& TFileInfoPane::GetPalette() const {
    static const TPalette palette{30};
    return palette;
}

std::string TFileInfoPane::FormatTime(std::time_t time) {
    std::tm tm{};
    if (!::localtime_r(&time, &tm)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return text;
}

std::string TFileInfoPane::DetailsRow(int width) const {
    if (!hasEntry_) return {};
    const std::string date = FormatTime(entry_.time);
    std::string bytes;
    if (!entry_.directory) bytes = std::to_string(entry_.size);
    // The name on the left, size and date on the right.
    const std::string right = bytes + "  " + date;
    std::string name = entry_.Shown();
    const int room = width - static_cast<int>(right.size()) - 1;
    if (room < static_cast<int>(name.size()))
        name.resize(static_cast<std::size_t>(std::max(room, 0)));
    std::string row = name;
    row.resize(static_cast<std::size_t>(std::max(width - static_cast<int>(right.size()), 0)), ' ');
    return row + right;
}

void TFileInfoPane::Draw() {
    const std::uint8_t color = GetColor(kText);
    const int width = size.x - 2;
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', color, size.x);
        std::string text;
        if (y == 0) {
            text = folder_;
            // A long path keeps its end, where the wildcard is.
            if (static_cast<int>(text.size()) > width && width > 3)
                text = "..." + text.substr(text.size() - static_cast<std::size_t>(width - 3));
        } else if (y == 1) {
            text = DetailsRow(width);
        }
        b.MoveStr(1, std::string_view(text).substr(0, static_cast<std::size_t>(std::max(width, 0))),
                  color);
        WriteLine(0, y, size.x, 1, b);
    }
}

void TFileInfoPane::ShowEntry(const TFileList& list) {
    folder_ = FileNameToCp437(list.Directory());
    if (folder_.empty() || folder_.back() != '/') folder_ += '/';
    folder_ += list.Wildcard();
    const FileEntry* e = list.FocusedEntry();
    hasEntry_ = e != nullptr;
    if (e) entry_ = *e;
    DrawView();
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused &&
        event.message.infoPtr != nullptr)
        ShowEntry(*static_cast<const TFileList*>(event.message.infoPtr));
}

} // namespace ui
