#include "pgn/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <locale.h>
#include <optional>
#include <utility>

#include "base/cp437.h"

namespace kalmora_db {
namespace {

// The shifts leave just the marker bits of the lead byte: 0xC3 >> 5 is 6, so two bytes. A
// continuation byte (0x80 to 0xBF) or one from 0xF8 up matches none and gives 0.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 0;
}

// The code point at `at` and its length; 0 length for a malformed byte.
char32_t Decode(std::string_view s, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(s[at]);
    length = SequenceLength(lead);
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below inside the text.
    if (length == 0 || at + length > s.size()) {
        length = 0;
        return 0;
    }
    if (length == 1) return lead;
    // The mask drops the marker bits, leaving five, four or three bits for lengths 2, 3 and 4. For
    // C3 A9: 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 is 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[at + k]);
        if ((next >> 6) != 2) {
            length = 0;
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

// Russian, Ukrainian and Serbian letters as chess publications spell them
// in Latin letters; index: code point - U+0400.
constexpr std::string_view kCyrillic[0x60] = {
    "E", "E", "Dj", "G", "Ye", "Dz", "I",  "Yi", "J",  "Lj",   "Nj", "C", "K", "I", "U",  "Dz",
    "A", "B", "V",  "G", "D",  "E",  "Zh", "Z",  "I",  "Y",    "K",  "L", "M", "N", "O",  "P",
    "R", "S", "T",  "U", "F",  "Kh", "Ts", "Ch", "Sh", "Shch", "",   "Y", "",  "E", "Yu", "Ya",
    "a", "b", "v",  "g", "d",  "e",  "zh", "z",  "i",  "y",    "k",  "l", "m", "n", "o",  "p",
    "r", "s", "t",  "u", "f",  "kh", "ts", "ch", "sh", "shch", "",   "y", "",  "e", "yu", "ya",
    "e", "e", "dj", "g", "ye", "dz", "i",  "yi", "j",  "lj",   "nj", "c", "k", "i", "u",  "dz"};

// Code page 437 draws glyphs at its control bytes (0x01-0x1F, 0x7F), but a
// text file takes those bytes as controls: "\u2192" at 0x1A ends it, "\u25D9" at
// 0x0A breaks its line. Such glyphs are spelled in ASCII instead.
constexpr std::pair<char32_t, std::string_view> kControlGlyphs[] = {
    {0x263A, ":)"}, {0x263B, ":)"}, {0x2665, "<3"}, {0x2666, "<>"}, {0x2663, "+"},   {0x2660, "^"},
    {0x2022, "o"},  {0x25D8, "#"},  {0x25CB, "o"},  {0x25D9, "o"},  {0x2642, "m"},   {0x2640, "w"},
    {0x266A, "#"},  {0x266B, "#"},  {0x263C, "*"},  {0x25BA, ">"},  {0x25C4, "<"},   {0x2195, "|"},
    {0x203C, "!!"}, {0x00B6, "P"},  {0x00A7, "S"},  {0x25AC, "-"},  {0x21A8, "|"},   {0x2191, "^"},
    {0x2193, "v"},  {0x2192, "->"}, {0x2190, "<-"}, {0x221F, "L"},  {0x2194, "<->"}, {0x25B2, "^"},
    {0x25BC, "v"},  {0x2302, "^"}};

std::optional<std::string_view> ControlGlyphSpelling(char32_t c) {
    for (const auto& [glyph, spelling] : kControlGlyphs)
        if (glyph == c) return spelling;
    return std::nullopt;
}

// glibc's transliteration into code page 437, one character at a time. It
// spells letters by the rules of the thread's locale, which must know
// UTF-8 ("ć" is "?" in the C locale): a UTF-8 locale is used while it works.
class Transliterator {
  public:
    // Either call may fail: the descriptor is then -1, which Ok() tests, and the locale null, in
    // which case Convert runs in the locale the thread already has.
    Transliterator()
        : cd_(iconv_open("CP437//TRANSLIT", "UTF-8")),
          locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}
    ~Transliterator() {
        if (Ok()) iconv_close(cd_);
        if (locale_) freelocale(locale_);
    }
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Code page 437 bytes for one UTF-8 character; empty when there are none.
    std::string Convert(std::string_view utf8) {
        if (!Ok()) return {};
        // Changes the locale of the calling thread only, and it is put back once the conversion is
        // done.
        const locale_t previous = locale_ ? uselocale(locale_) : nullptr;
        std::string bytes = Run(utf8);
        if (previous) uselocale(previous);
        return bytes;
    }

  private:
    std::string Run(std::string_view utf8) {
        // With null buffers iconv returns to its initial state, so nothing of an earlier, perhaps
        // failed, conversion carries over.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in(utf8);
        char out[16];
        char* inAt = in.data();
        std::size_t inLeft = in.size();
        char* outAt = out;
        std::size_t outLeft = sizeof out;
        // Fails on a character it cannot convert and also on a spelling longer than the 16 bytes
        // of `out`; both count as no spelling.
        if (iconv(cd_, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) return {};
        std::string bytes(out, static_cast<std::size_t>(outAt - out));
        if (bytes == "?") return {};
        // A spelling with a control byte ("\n" for a line separator) is none.
        for (const char c : bytes)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
        return bytes;
    }

    iconv_t cd_;
    locale_t locale_;
};

} // namespace

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 0;
        Decode(text, i, n);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// A Latin-1 byte is its own code point. The cast to unsigned char matters where char is signed:
// 0xE9 would otherwise be negative and widen to a huge code point.
std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (char c : latin1)
        base::cp437::AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// All or nothing: the first character above U+00FF, or the first malformed byte, empties the text
// and is reported as the misfit.
Latin1Text Utf8ToLatin1(std::string_view utf8) {
    Latin1Text out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 0;
        const char32_t c = Decode(utf8, i, n);
        if (n == 0 || c > 0xFF) {
            out.text.clear();
            // A malformed byte has length 0, so at least one byte is taken and the misfit is not
            // empty.
            out.misfit = utf8.substr(i, std::max<std::size_t>(n, 1));
            return out;
        }
        out.text += static_cast<char>(c);
        i += n;
    }
    return out;
}

// Tries the ways in order, from exact to approximate: ASCII, control characters, control glyphs,
// the code page, the Cyrillic table and last iconv. An exact byte sets no flag, a spelling sets
// `transliterated`, and a dropped character sets `lost`.
Cp437Text ToCp437Text(std::string_view utf8) {
    static Transliterator transliterator;
    Cp437Text out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 0;
        const char32_t c = Decode(utf8, i, n);
        if (n == 0) {
            out.lost = true;
            // Only the one byte is skipped, so a good character right after it is still read.
            ++i;
            continue;
        }
        const std::string_view character = utf8.substr(i, n);
        i += n;
        if (c < 0x7F && c >= 0x20) {
            out.text += static_cast<char>(c);
            continue;
        }
        // A control character of the text is a blank at most, never a byte
        // that a game file would read as a line end or its end.
        if (c < 0x20 || c == 0x7F) {
            if (c == '\t' || c == '\n' || c == '\r')
                out.text += ' ';
            else
                out.lost = true;
            continue;
        }
        // Has to come before the code page lookup, so that U+2022 becomes "o" and not the control
        // byte where the code page draws it.
        if (const auto spelling = ControlGlyphSpelling(c)) {
            out.text += *spelling;
            out.transliterated = true;
            continue;
        }
        if (const auto byte = base::cp437::FromUnicode(c)) {
            out.text += static_cast<char>(*byte);
            continue;
        }
        // The range matches the 0x60 entries of the table. U+0416 has index 0x16 and gives "Zh";
        // the hard and soft signs have empty entries, so they vanish but count as transliterated,
        // not as lost.
        if (c >= 0x400 && c < 0x460) {
            out.text += kCyrillic[c - 0x400];
            out.transliterated = true;
            continue;
        }
        const std::string spelled = transliterator.Convert(character);
        if (spelled.empty()) {
            out.lost = true;
        } else {
            out.text += spelled;
            out.transliterated = true;
        }
    }
    return out;
}

std::string EscapedCp437(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 0;
        char32_t code = Decode(utf8, i, n);
        if (n == 0) { // not UTF-8: the byte as Latin-1
            code = static_cast<unsigned char>(utf8[i]);
            n = 1;
        }
        i += n;
        const auto byte = base::cp437::FromUnicode(code);
        if (code == '\\') {
            out += "\\\\";
        } else if (byte && *byte >= 0x20 && *byte != 0x7F) {
            out += static_cast<char>(*byte);
        } else {
            char hex[12];
            if (code > 0xFFFF)
                std::snprintf(hex, sizeof hex, "\\U%08X", static_cast<unsigned>(code));
            else
                std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(code));
            out += hex;
        }
    }
    return out;
}

// Gives nothing for the whole text when one escape is bad: a backslash at the end, an unknown
// letter after it, too few digits or a digit that is not hexadecimal.
std::optional<std::string> UnescapedUtf8(std::string_view escaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size();) {
        if (escaped[i] != '\\') {
            out += escaped[i++];
            continue;
        }
        if (i + 1 < escaped.size() && escaped[i + 1] == '\\') {
            out += '\\';
            i += 2;
            continue;
        }
        // A "U" takes eight digits, anything else is measured as four; whether the letter is a "u"
        // at all is tested next.
        const std::size_t digits = i + 1 < escaped.size() && escaped[i + 1] == 'U' ? 8 : 4;
        if (i + 1 >= escaped.size() || (escaped[i + 1] != 'u' && escaped[i + 1] != 'U') ||
            i + 2 + digits > escaped.size())
            return std::nullopt;
        char32_t code = 0;
        for (std::size_t k = 0; k < digits; ++k) {
            const char h = escaped[i + 2 + k];
            const int value = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                                     : -1;
            if (value < 0) return std::nullopt;
            code = code * 16 + static_cast<char32_t>(value);
        }
        // Surrogates and values beyond U+10FFFF are no characters and have no valid UTF-8 form.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        base::cp437::AppendUtf8(out, code);
        i += 2 + digits;
    }
    return out;
}

} // namespace kalmora_db
