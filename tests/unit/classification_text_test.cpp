#include "openings/classification_text.h"

#include <gtest/gtest.h>

#include <string>

#include "openings/last_classification.h"

namespace openings {
namespace {

TEST(ClassificationText, NameAndPlace) {
    EXPECT_EQ(BuildClassificationText("Spanisch", "Spanisch"),
              "\r\x03Openingname: Spanisch\r\r\x03siehe unter: Spanisch\r");
}

TEST(ClassificationText, NothingRecognised) {
    OpeningName = "";
    SeeUnder = "nicht gefunden";
    EXPECT_EQ(BuildClassificationText(),
              "\r\x03Openingname: \r\r\x03siehe unter: nicht gefunden\r");
}

TEST(ClassificationText, UsesTheGlobalsAsTheyStand) {
    OpeningName = "Robatsch-Verteidigung";
    SeeUnder = "ist nicht enthalten (\x84hnlich der Pirc)";
    EXPECT_EQ(BuildClassificationText(),
              "\r\x03Openingname: Robatsch-Verteidigung\r\r\x03"
              "siehe unter: ist nicht enthalten (\x84hnlich der Pirc)\r");
}

TEST(ClassificationText, CutAt255) {
    const std::string name(255, 'n');
    const std::string text = BuildClassificationText(name, "x");
    ASSERT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 15), "\r\x03Openingname: ");
    EXPECT_EQ(text.substr(15), name.substr(0, 240));

    const std::string text2 = BuildClassificationText(std::string(220, 'n'), "Spanisch");
    ASSERT_EQ(text2.size(), 255u);
    EXPECT_EQ(text2.substr(235), "\r\r\x03siehe unter: Span");
}

} // namespace
} // namespace openings
