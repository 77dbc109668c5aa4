#include "viewer/next_text_file.h"

namespace viewer {

base::PString<79> ViewFileName;

} // namespace viewer
