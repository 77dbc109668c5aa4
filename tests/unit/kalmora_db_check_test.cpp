// kalmora-db check on damaged database images: each damage with the line
// it must report.
#include "kalmora_db/database_check.h"

#include "games/database_file.h"
#include "games/game_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kalmora_db::CheckDatabase;
using kalmora_db::ProblemText;

std::vector<std::uint8_t> ThreeGames() {
    std::vector<games::TGameRecord> records(3);
    records[0].GameFile = "a.txt";
    records[1].GameFile = "b.txt";
    records[2].Event = "Wien";
    return games::EncodeDatabase(records);
}

std::vector<std::string> Report(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    const auto exists = [](std::string_view name) { return name == "a.txt" || name == "b.txt"; };
    for (const auto& p : CheckDatabase(bytes, exists))
        lines.push_back(ProblemText(p));
    return lines;
}

TEST(DatabaseCheck, ReportsEachDamageWithRecordAndByte) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {"a sound file", [](auto&) {}, {}},
        {"an empty file", [](auto& b) { b.clear(); }, {}},
        {"a record cut short",
         [](auto& b) { b.resize(b.size() - 16); },
         {"record 3, byte 432: length 632 is not a multiple of 216 (200 bytes over)"}},
        {"bytes over",
         [](auto& b) { b.push_back(0); },
         {"record 4, byte 648: length 649 is not a multiple of 216 (1 bytes over)"}},
        {"an event's length byte beyond 25",
         [](auto& b) { b[216 * 2 + 0] = 26; },
         {"record 3, byte 432: length byte 26 of Veranstaltung beyond its capacity of 25"}},
        {"a rating's length byte beyond 4",
         [](auto& b) { b[130] = 200; },
         {"record 1, byte 130: length byte 200 of DWZ(Weiß) beyond its capacity of 4"}},
        {"numbers out of step",
         [](auto& b) {
             b[216 + 210] = 3;
             b[2 * 216 + 210] = 0xFF;
             b[2 * 216 + 211] = 0xFF;
         },
         {"record 2, byte 426: number 3, expected 2", "record 3, byte 642: number -1, expected 3"}},
        {"a game file that is not there",
         [](auto& b) { b[216 + 167] = 'c'; },
         {"record 2, byte 382: game file c.txt does not exist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = ThreeGames();
        c.damage(bytes);
        EXPECT_EQ(Report(bytes), c.report);
    }
}

TEST(DatabaseCheck, MoreRecordsThanTheListHoldsIsOneProblem) {
    std::vector<games::TGameRecord> records(games::kMaxGames + 2);
    const auto bytes = games::EncodeDatabase(records);
    EXPECT_EQ(Report(bytes),
              (std::vector<std::string>{"record 32768, byte 7077672: more than 32767 records"}));
}

} // namespace
