// The full-desktop text window the benchmarks draw: 16,380 lines of 0 to 120
// characters, on an 80x25 screen.
#pragma once

#include "viewer/text_window.h"

namespace bench {

viewer::TTextWindow& TextWindow();

} // namespace bench
