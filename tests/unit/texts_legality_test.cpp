// Every move written in a shipped text is legal, with true capture and
// check marks; variations are played from the game they branch from.
#include "chess/move_text.h"
#include "shipped_texts.h"

#include "base/cp437.h"

#include <gtest/gtest.h>

namespace {

class ShippedTextMoves : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTextMoves, AreLegal) {
    const std::string& name = GetParam();
    const auto bytes = shipped_texts::ReadDataFile(name);
    ASSERT_TRUE(bytes.has_value()) << "data/" << name << " is missing";
    const auto report = chess::ReadMoveText(*bytes);
    if (report.error) {
        ADD_FAILURE() << "data/" << name << ":" << report.error->line << ": '"
                      << base::cp437::ToUtf8(report.error->token) << "': " << report.error->reason;
    }
    for (const auto& u : report.unplaced)
        ADD_FAILURE() << "data/" << name << ":" << u.firstLine << ": '"
                      << base::cp437::ToUtf8(u.moves) << "' starts from no position of the text";
    for (const auto& s : report.sequences)
        if (s.start == chess::LineStart::Elsewhere)
            ADD_FAILURE() << "data/" << name << ":" << s.firstLine << ": '"
                          << base::cp437::ToUtf8(s.moves)
                          << "' goes on from an earlier line, not from the latest game";
    EXPECT_GT(report.movesChecked, 0) << "data/" << name << " holds no move sequence";
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTextMoves,
                         ::testing::ValuesIn(shipped_texts::TextFileNames()),
                         [](const auto& param_info) {
                             return shipped_texts::TestNameFor(param_info.param);
                         });

} // namespace
