// Prints every move line of the given texts with the position after its
// last move, one tab-separated row each: file, first line, last line, FEN,
// the moves as written (code page 437 letters kept as they are). The engine
// script in this folder reads these rows. A line the reader cannot place is
// reported on the error output.
#include "chess/move_text.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << argv[i] << "\n";
            status = 1;
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto report = chess::ReadMoveText(text);
        if (report.error) {
            std::cerr << argv[i] << ":" << report.error->line << ": " << report.error->reason
                      << "\n";
            status = 1;
        }
        for (const auto& u : report.unplaced) {
            std::cerr << argv[i] << ":" << u.firstLine << ": " << u.moves
                      << ": starts from a position no earlier line reaches\n";
            status = 1;
        }
        for (const auto& s : report.sequences)
            std::cout << argv[i] << '\t' << s.firstLine << '\t' << s.lastLine << '\t' << s.fen
                      << '\t' << s.moves << '\n';
    }
    return status;
}
