// Writes the sample database from its readable source with the program's
// own saver: make_sample_db SOURCE DATABASE.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "games/database_file.h"
#include "games/game_list.h"
#include "tools/sample_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_db SOURCE DATABASE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_sample_db: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const sample_db::ParsedSource parsed = sample_db::ParseSampleSource(source);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], parsed.error.c_str());
        return 1;
    }
    games::GameList list;
    list.Replace(parsed.records);
    if (games::SaveGameList(argv[2], list).result != files::FileReplace::Replaced) {
        std::fprintf(stderr, "make_sample_db: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu games\n", argv[2], parsed.records.size());
    return 0;
}
