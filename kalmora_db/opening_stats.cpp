#include "kalmora_db/opening_stats.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "kalmora_db/result_text.h"

namespace kalmora_db {
namespace {

void Count(StatsRow& row, const CountedGame& game) {
    ++row.games;
    switch (game.outcome) {
    case GameOutcome::Won:
        ++row.won;
        break;
    case GameOutcome::Drawn:
        ++row.drawn;
        break;
    case GameOutcome::Lost:
        ++row.lost;
        break;
    case GameOutcome::Open:
        break;
    }
    if (game.opponentRating) {
        row.ratingSum += *game.opponentRating;
        ++row.ratedGames;
    }
}

// Names sort as a German reader looks them up: letter case aside, an umlaut
// beside its vowel, ß as ss.
std::string SortKey(std::string_view cp437) {
    std::string key;
    for (const char c : cp437) {
        switch (static_cast<unsigned char>(c)) {
        case 0x84:
        case 0x8E:
            key += 'a';
            break; // ä Ä
        case 0x94:
        case 0x99:
            key += 'o';
            break; // ö Ö
        case 0x81:
        case 0x9A:
            key += 'u';
            break; // ü Ü
        case 0xE1:
            key += "ss";
            break; // ß
        default:
            key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return key;
}

// The text named most often for a key; of equally frequent ones the first in
// order of their codes, so the table does not depend on the order of games.
std::string MostNamed(const std::map<std::string, int>& texts) {
    std::string best;
    int most = 0;
    for (const auto& [text, count] : texts)
        if (count > most) {
            best = text;
            most = count;
        }
    return best;
}

} // namespace

std::optional<double> StatsRow::ScorePercent() const {
    const int finished = won + drawn + lost;
    if (finished == 0) return std::nullopt;
    return (won + drawn / 2.0) * 100.0 / finished;
}

std::optional<int> StatsRow::AverageOpponentRating() const {
    if (ratedGames == 0) return std::nullopt;
    return static_cast<int>(std::lround(static_cast<double>(ratingSum) / ratedGames));
}

void OpeningTally::Add(const CountedGame& game) {
    Entry& entry = entries_[game.key];
    entry.row.key = game.key;
    Count(entry.row, game);
    if (!game.text.empty()) ++entry.texts[game.text];
    Count(total_, game);
}

StatsTable OpeningTally::Table(int minGames) const {
    StatsTable table;
    for (const auto& [key, entry] : entries_) {
        if (entry.row.games < minGames) continue;
        table.rows.push_back(entry.row);
        table.rows.back().text = MostNamed(entry.texts);
    }
    std::sort(table.rows.begin(), table.rows.end(), [](const StatsRow& a, const StatsRow& b) {
        return std::make_tuple(-a.games, SortKey(a.key), a.key) <
               std::make_tuple(-b.games, SortKey(b.key), b.key);
    });
    table.total = total_;
    table.total.key = "Total";
    return table;
}

GameOutcome OutcomeForWhite(std::string_view cp437Result) {
    const auto pgn = NormaliseResult(cp437Result);
    if (!pgn) return GameOutcome::Open;
    if (*pgn == "1-0") return GameOutcome::Won;
    if (*pgn == "0-1") return GameOutcome::Lost;
    if (*pgn == "1/2-1/2") return GameOutcome::Drawn;
    return GameOutcome::Open;
}

GameOutcome Reversed(GameOutcome outcome) {
    switch (outcome) {
    case GameOutcome::Won:
        return GameOutcome::Lost;
    case GameOutcome::Lost:
        return GameOutcome::Won;
    case GameOutcome::Drawn:
    case GameOutcome::Open:
        break;
    }
    return outcome;
}

std::optional<int> RatingOf(std::string_view field) {
    const auto first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = field.find_last_not_of(' ');
    const std::string_view digits = field.substr(first, last - first + 1);
    if (digits.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == 0) return std::nullopt;
    return value;
}

} // namespace kalmora_db
