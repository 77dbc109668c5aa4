#include "openings/last_classification.h"

namespace openings {

base::PString<base::kMaxStringLength> OpeningName;
base::PString<base::kMaxStringLength> SeeUnder;

} // namespace openings
