// The result of the last classification: written by ClassifyOpening, read by
// the result box. Both keep their values between classifications.
#pragma once

#include "base/pstring.h"

namespace openings {

extern base::PString<base::kMaxStringLength> OpeningName;
extern base::PString<base::kMaxStringLength> SeeUnder;

} // namespace openings
