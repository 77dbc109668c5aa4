// How a player scores with each opening: the games of a database counted
// under a key (the opening, its ECO code or the year), from one side.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kalmora_db {

enum class GameOutcome : std::uint8_t { Won, Drawn, Lost, Open };

// One game as the tally takes it, already seen from the player's side.
struct CountedGame {
    std::string key;  // code page 437; "?" where unknown
    std::string text; // the text that covers the opening, or empty
    GameOutcome outcome = GameOutcome::Open;
    std::optional<int> opponentRating; // the opponent's DWZ, where the record has one
};

struct StatsRow {
    std::string key; // code page 437
    std::string text;
    int games = 0;
    int won = 0;
    int drawn = 0;
    int lost = 0;
    long long ratingSum = 0;
    int ratedGames = 0;

    // Points in per cent of the finished games: a win counts 1, a draw 1/2.
    std::optional<double> ScorePercent() const;
    std::optional<int> AverageOpponentRating() const;
};

struct StatsTable {
    std::vector<StatsRow> rows; // most games first, then by name
    StatsRow total;             // every game counted, shown or not
};

class OpeningTally {
  public:
    void Add(const CountedGame& game);
    // The rows of at least `minGames` games.
    StatsTable Table(int minGames) const;

  private:
    struct Entry {
        StatsRow row;
        std::map<std::string, int> texts; // how often each text was named
    };
    std::map<std::string, Entry> entries_;
    StatsRow total_;
};

// The outcome of a record's result for White ("1:0", "½-½", "remis", ...).
GameOutcome OutcomeForWhite(std::string_view cp437Result);
GameOutcome Reversed(GameOutcome outcome);

// A DWZ field that holds a plain number, blanks around it allowed.
std::optional<int> RatingOf(std::string_view field);

} // namespace kalmora_db
