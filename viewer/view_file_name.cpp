#include "viewer/view_file_name.h"

namespace viewer {

base::PString<79> ViewFileName;

} // namespace viewer
