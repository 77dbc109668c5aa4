#include "openings/opening_globals.h"

namespace openings {

base::PString<base::kMaxStringLength> OpeningName;
base::PString<base::kMaxStringLength> SeeUnder;

} // namespace openings
