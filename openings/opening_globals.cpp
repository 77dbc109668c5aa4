#include "openings/opening_globals.h"

namespace openings {

base::PString<255> OpeningName;
base::PString<255> SeeUnder;

} // namespace openings
