#include "openings/classification_text.h"

#include "base/pstring.h"
#include "openings/last_classification.h"

namespace openings {

std::string BuildClassificationText(std::string_view openingName, std::string_view seeUnder) {
    constexpr std::string_view kLineBreak = "\x0D";
    constexpr std::string_view kCentre = "\x03";
    std::string text;
    for (std::string_view piece :
         {kLineBreak, kCentre, std::string_view("Openingname: "), openingName, kLineBreak,
          kLineBreak, kCentre, std::string_view("siehe unter: "), seeUnder, kLineBreak})
        text = base::JoinCut255(text, piece);
    return text;
}

std::string BuildClassificationText() {
    return BuildClassificationText(OpeningName.View(), SeeUnder.View());
}

} // namespace openings
