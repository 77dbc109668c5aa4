// The name of the file that the next text window opens. Whoever wants a
// text shown stores its name here first; a longer name is cut to 79
// characters.
#pragma once

#include "base/pstring.h"

namespace viewer {

extern base::PString<79> ViewFileName;

} // namespace viewer
