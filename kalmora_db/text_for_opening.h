// Which of the 35 opening texts covers an opening, named as a record or the
// move input names it.
#pragma once

#include <string_view>

namespace kalmora_db {

// The text's code ("Span", "Gamb"; as the menus open it) for an opening's
// name in code page 437: a menu entry's name (letter case aside), a name the
// move input gives ("Lettisches Gambit" is read under "Gambit in der
// Nachhand"), or such a name followed by more ("Sizilianisch, Drachen").
// Empty where no text covers it ("Katalanisch", "Ruy Lopez").
std::string_view TextForOpening(std::string_view cp437Name);

} // namespace kalmora_db
