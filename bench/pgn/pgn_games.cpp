// Writes a PGN file of random legal games for the import and export
// benchmark: tags as a database of tournament games has them, now and then
// a comment, a NAG and a variation. The same seed gives the same file.
//   pgn_games COUNT [--no-names] > games.pgn
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chess/notation.h"
#include "chess/position.h"

namespace {

const char* const kSurnames[] = {"Keller",  "Brandt", "Lorenz", "Vogel",  "Hartmann", "Simon",
                                 "Krause",  "Wolff",  "Becker", "Richter", "Ivanovic", "Petrov",
                                 "Nielsen", "Rossi",  "Novak",  "Horvat"};
const char* const kFirstNames[] = {"Anna", "Jonas", "Lena", "Paul", "Marta", "Felix", "Ida", "Erik"};

std::string Name(std::mt19937& rng) {
    return std::string(kSurnames[rng() % std::size(kSurnames)]) + ", " +
           kFirstNames[rng() % std::size(kFirstNames)];
}

// A random line of legal moves from `position`, at most `plies` long.
std::vector<std::string> Line(chess::Position position, int plies, std::mt19937& rng) {
    std::vector<std::string> san;
    for (int i = 0; i < plies; ++i) {
        const std::vector<chess::Move> moves = position.LegalMoves();
        if (moves.empty()) break;
        const chess::Move& move = moves[rng() % moves.size()];
        san.push_back(chess::SanOf(position, move));
        position.Apply(move);
    }
    return san;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pgn_games COUNT [--no-names]\n");
        return 2;
    }
    const long count = std::atol(argv[1]);
    const bool names = !(argc > 2 && std::string(argv[2]) == "--no-names");
    std::mt19937 rng(20240601);
    const char* const results[] = {"1-0", "0-1", "1/2-1/2"};
    for (long g = 0; g < count; ++g) {
        const char* result = results[rng() % 3];
        std::printf("[Event \"Open %ld\"]\n[Site \"Berlin GER\"]\n[Date \"%d.%02d.%02d\"]\n"
                    "[Round \"%ld\"]\n",
                    g / 100, 1990 + static_cast<int>(rng() % 30), 1 + static_cast<int>(rng() % 12),
                    1 + static_cast<int>(rng() % 28), g % 9 + 1);
        if (names)
            std::printf("[White \"%s\"]\n[Black \"%s\"]\n", Name(rng).c_str(), Name(rng).c_str());
        std::printf("[Result \"%s\"]\n[ECO \"%c%02d\"]\n[WhiteElo \"%d\"]\n[BlackElo \"%d\"]\n\n",
                    result, 'A' + static_cast<char>(rng() % 5), static_cast<int>(rng() % 100),
                    2000 + static_cast<int>(rng() % 700), 2000 + static_cast<int>(rng() % 700));
        chess::Position position;
        const std::vector<std::string> main = Line(position, 40 + static_cast<int>(rng() % 80), rng);
        std::string text;
        std::size_t width = 0;
        auto word = [&](const std::string& w) {
            if (width > 0 && width + 1 + w.size() > 79) {
                text += '\n';
                width = 0;
            } else if (width > 0) {
                text += ' ';
                ++width;
            }
            text += w;
            width += w.size();
        };
        for (std::size_t i = 0; i < main.size(); ++i) {
            if (i % 2 == 0) word(std::to_string(i / 2 + 1) + ".");
            word(main[i]);
            const auto roll = rng() % 40;
            if (roll == 0) word("$" + std::to_string(1 + rng() % 6));
            if (roll == 1) {
                word("{a");
                word("quiet");
                word("move}");
            }
        }
        word(result);
        std::printf("%s\n\n", text.c_str());
    }
    return 0;
}
