#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace base::cp437 {
namespace {

constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

using Entry = std::pair<char32_t, std::uint8_t>;

// Code point to byte for everything outside printable ASCII, sorted.
std::array<Entry, 161> BuildReverse() {
    std::array<Entry, 161> table{};
    std::size_t n = 0;
    for (unsigned b = 1; b < 32; ++b)
        table[n++] = {kLow[b], static_cast<std::uint8_t>(b)};
    table[n++] = {0x2302, 0x7F};
    for (unsigned b = 0; b < 128; ++b)
        table[n++] = {kHigh[b], static_cast<std::uint8_t>(0x80 + b)};
    // Look-alikes people type for the same glyph.
    table[n++] = {0x03B2, 0xE1}; // beta for sharp s
    std::sort(table.begin(), table.end());
    return table;
}

const std::array<Entry, 161>& Reverse() {
    static const std::array<Entry, 161> table = BuildReverse();
    return table;
}

} // namespace

char32_t ToUnicode(std::uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte == 0x7F) return 0x2302;
    if (byte >= 0x80) return kHigh[byte - 0x80];
    return byte;
}

std::optional<std::uint8_t> FromUnicode(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    const auto& table = Reverse();
    const auto* it =
        std::lower_bound(table.begin(), table.end(), Entry{codePoint, 0},
                         [](const Entry& l, const Entry& r) { return l.first < r.first; });
    if (it != table.end() && it->first == codePoint) return it->second;
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

namespace {
// Decodes UTF-8; what has no code page 437 form becomes `replacement`, or is
// dropped when it is 0.
std::string Decode(std::string_view utf8, char replacement) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            ++i; // a stray continuation byte or an invalid lead
            if (replacement) out.push_back(replacement);
            continue;
        }
        bool ok = i + extra < utf8.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<std::uint8_t>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            ++i;
            if (replacement) out.push_back(replacement);
            continue;
        }
        i += extra + 1;
        if (auto b = FromUnicode(cp))
            out.push_back(static_cast<char>(*b));
        else if (replacement)
            out.push_back(replacement);
    }
    return out;
}
} // namespace

std::string FromUtf8(std::string_view utf8) {
    return Decode(utf8, 0);
}

std::string FromUtf8Replacing(std::string_view utf8, char replacement) {
    return Decode(utf8, replacement);
}

} // namespace base::cp437
