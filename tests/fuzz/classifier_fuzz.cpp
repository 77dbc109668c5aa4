// Any 56-byte image of the move record classifies without a fault, and the
// result is one the tree can give.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "openings/classifier.h"
#include "openings/last_classification.h"
#include "openings/move_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    openings::TMoveRecord::Image image{};
    std::copy_n(data, std::min(size, image.size()), image.begin());
    const openings::TMoveRecord record = openings::TMoveRecord::Decode(image);
    const openings::TClassification result = openings::ClassifyOpening(record);

    if (openings::OpeningName != result.OpeningName || openings::SeeUnder != result.SeeUnder)
        std::abort();
    if (result.OpeningName.empty() != (result.SeeUnder == openings::kNotFound)) std::abort();
    // Move 4 Black is never looked at.
    openings::TMoveRecord changed = record;
    changed.Black(4) = "Kxe1";
    const openings::TClassification again = openings::ClassifyOpening(changed);
    if (again.OpeningName != result.OpeningName || again.SeeUnder != result.SeeUnder) std::abort();
    // Decoding cut every length to 6, so the image comes back the same apart
    // from what lay beyond each length.
    if (openings::TMoveRecord::Decode(record.Encode()).Encode() != record.Encode()) std::abort();
    return 0;
}
