#include "ui/views/static_text.h"

namespace ui {
namespace {
constexpr char kLineEnd = 13;
constexpr char kCentre = 3;
// The one palette index of a static text.
constexpr std::uint8_t kText = 1;
} // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), text_(text) {
    growMode |= gfGrowHiX;
}

const TPalette& TStaticText::GetPalette() const {
    static const TPalette palette{6};
    return palette;
}

std::vector<TStaticText::Row> TStaticText::Layout(std::string_view text, int width, bool literal) {
    std::vector<Row> rows;
    if (width <= 0) return rows;
    const std::size_t w = static_cast<std::size_t>(width);
    std::size_t p = 0;
    bool centre = false;
    while (p < text.size()) {
        if (!literal && text[p] == kCentre) {
            centre = true;
            ++p;
        }
        std::size_t j = p;
        while (j < text.size() && j - p < w && (literal || text[j] != kLineEnd))
            ++j;
        std::string_view line;
        const bool centred = centre;
        if (j - p == w && j < text.size() && (literal || text[j] != kLineEnd)) {
            // Too long: break at the last blank that fits, or hard at the edge.
            std::size_t k = j;
            while (k > p && text[k] != ' ')
                --k;
            if (k == p) k = j;
            line = text.substr(p, k - p);
            p = k;
            while (p < text.size() && text[p] == ' ')
                ++p;
        } else {
            line = text.substr(p, j - p);
            p = j;
            if (!literal && p < text.size() && text[p] == kLineEnd) {
                ++p;
                centre = false;
            }
        }
        const int len = static_cast<int>(line.size());
        rows.push_back({centred ? (width - len) / 2 : 0, std::string(line)});
    }
    return rows;
}

void TStaticText::Draw() {
    const std::uint8_t color = GetColor(kText);
    const auto rows = Layout(text_, size.x, literal_);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(rows.size()))
            b.MoveStr(rows[static_cast<std::size_t>(y)].x, rows[static_cast<std::size_t>(y)].text,
                      color);
        WriteLine(0, y, size.x, 1, b);
    }
}

} // namespace ui
