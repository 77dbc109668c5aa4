// Terminfo's parameterised strings in the plain forms every terminal of
// today uses, filled in without terminfo's interpreter, which formats
// through stdio and is a large piece of code to run for a cursor move.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// "ESC [ %p1%d F" gives ESC [ a F, and "ESC [ %i%p1%d;%p2%d F" gives
// ESC [ a+1 ; b+1 F, for a final byte F; nothing for any other form.
std::optional<std::string> PlainCsi(std::string_view format, int a, int b);

} // namespace ui
