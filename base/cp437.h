// Code page 437: every byte has a glyph, the control bytes included, so no
// byte of a text can ever act as a control character on the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base::cp437 {

// The Unicode code point shown for a byte. Byte 0 shows as a blank.
char32_t ToUnicode(std::uint8_t byte);

// The byte whose glyph is the code point, if code page 437 has one.
// Printable ASCII maps to itself; control code points have no byte.
std::optional<std::uint8_t> FromUnicode(char32_t codePoint);

// Whole strings: UTF-8 out of code page 437 bytes, and back (characters
// without a code page 437 form, and malformed UTF-8, are dropped).
std::string ToUtf8(std::string_view cp437Bytes);
std::string FromUtf8(std::string_view utf8);
// The same, but each character or malformed byte without a code page 437
// form becomes `replacement` (names read from a directory show "?").
std::string FromUtf8Replacing(std::string_view utf8, char replacement);

// Appends the UTF-8 encoding of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace base::cp437
