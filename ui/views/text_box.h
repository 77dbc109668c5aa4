// A small box over a text: 42 by 11, centred, with the given title, the text
// over the interior and "~O~K" over its last two rows. Run modally on the
// desktop; however it is closed, nothing follows.
#pragma once

#include <string_view>

namespace ui {

void ShowTextBox(std::string_view title, std::string_view text);

} // namespace ui
