#include "kalmora_db/commands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "base/cp437.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "games/game_record.h"
#include "kalmora_db/database_check.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/game_file_name.h"
#include "kalmora_db/game_text.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/move_translation.h"
#include "kalmora_db/pgn_reader.h"
#include "kalmora_db/record_pgn.h"
#include "kalmora_db/result_text.h"

namespace kalmora_db {
namespace {

namespace fs = std::filesystem;
using base::cp437::ToUtf8;

constexpr std::string_view kUsage =
    "Usage: kalmora-db COMMAND [ARGUMENTS]\n"
    "The game databases of Kalmora (files of 216-byte records) on the command line.\n"
    "\n"
    "Commands:\n"
    "  list FILE                      one line per game\n"
    "  check FILE                     finds what is wrong with a database file\n"
    "  export FILE [-o OUT.pgn]       the games as PGN\n"
    "  import IN.pgn FILE [--force]   a database and game files from PGN\n"
    "\n"
    "kalmora-db COMMAND --help tells more. Exit status: 0 success, 1 bad data,\n"
    "2 bad usage.\n";

constexpr std::string_view kListHelp =
    "Usage: kalmora-db list FILE\n"
    "Shows each game of the database FILE on one line: its number, event, date,\n"
    "result, White and DWZ, Black and DWZ, opening and game file.\n";

constexpr std::string_view kCheckHelp =
    "Usage: kalmora-db check FILE [--games-dir DIR]\n"
    "Checks the database FILE and prints one line per problem with the record\n"
    "number and the byte offset: a length that is not a multiple of 216 bytes,\n"
    "more than 32767 records, a length byte beyond its field's capacity, numbers\n"
    "other than 1..n, a game file that does not exist. Game files are looked up\n"
    "in DIR, by default the folder of FILE. Exit status 0 when FILE is sound,\n"
    "1 when it is not.\n";

constexpr std::string_view kExportHelp =
    "Usage: kalmora-db export FILE [-o OUT.pgn] [--games-dir DIR]\n"
    "Writes the games of the database FILE as PGN (UTF-8) to OUT.pgn, or to the\n"
    "standard output. The moves come from each game's game file, read in German\n"
    "notation from DIR (by default the folder of FILE) and written as SAN; a\n"
    "game file without moves goes into a comment. DWZ ratings become the tags\n"
    "WhiteDWZ and BlackDWZ.\n";

constexpr std::string_view kImportHelp =
    "Usage: kalmora-db import IN.pgn FILE [--games-dir DIR] [--force]\n"
    "Makes the database FILE from the games of IN.pgn: one record per game, its\n"
    "tags cut to the fields' sizes, and for each game with moves a game file in\n"
    "German notation in DIR (by default the folder of FILE), named after the\n"
    "players and the year. An existing FILE is replaced only with --force. At\n"
    "most 32767 games fit into a database.\n";

struct Command {
    std::string_view name;
    std::string_view help;
    std::size_t positionals;
    std::set<std::string_view> flags;  // options without a value
    std::set<std::string_view> valued; // options with one
};

struct Parsed {
    std::vector<std::string> positionals;
    std::map<std::string, std::string> options;
    bool help = false;
};

std::ostream& Error(std::ostream& err) {
    return err << "kalmora-db: ";
}

int UsageError(std::ostream& err, std::string_view command, const std::string& message) {
    Error(err) << (command.empty() ? "" : std::string(command) + ": ") << message
               << " (see kalmora-db " << (command.empty() ? "" : std::string(command) + " ")
               << "--help)\n";
    return kBadUsage;
}

std::optional<Parsed> ParseArguments(const Command& command, const std::vector<std::string>& args,
                                     std::ostream& err, int& status) {
    Parsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (command.flags.count(a)) {
            parsed.options[a] = "";
        } else if (command.valued.count(a)) {
            if (i + 1 >= args.size()) {
                status = UsageError(err, command.name, a + " needs a value");
                return std::nullopt;
            }
            parsed.options[a] = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            status = UsageError(err, command.name, "unknown option " + a);
            return std::nullopt;
        } else {
            parsed.positionals.push_back(a);
        }
    }
    if (!parsed.help && parsed.positionals.size() != command.positionals) {
        status = UsageError(err, command.name,
                            parsed.positionals.size() < command.positionals ? "missing arguments"
                                                                            : "too many arguments");
        return std::nullopt;
    }
    return parsed;
}

fs::path GamesDir(const Parsed& parsed, const fs::path& database) {
    if (const auto it = parsed.options.find("--games-dir"); it != parsed.options.end())
        return it->second;
    return database.has_parent_path() ? database.parent_path() : fs::path(".");
}

// The records of a database file, or the error reported.
std::optional<std::vector<games::TGameRecord>> LoadDatabase(const std::string& file,
                                                            std::ostream& err) {
    const games::DatabaseRead read = games::ReadDatabaseFile(file);
    switch (read.problem) {
    case games::DatabaseProblem::None:
        return read.records;
    case games::DatabaseProblem::CannotOpen: {
        std::string reason;
        if (ReadWholeFile(file, reason)) reason = "cannot be opened";
        Error(err) << file << ": " << reason << "\n";
        break;
    }
    case games::DatabaseProblem::BadLength: {
        std::error_code ec;
        const auto size = static_cast<std::size_t>(fs::file_size(file, ec));
        Error(err) << file << ": byte " << size / games::kGameRecordSize * games::kGameRecordSize
                   << ": length " << size << " is not a multiple of " << games::kGameRecordSize
                   << "\n";
        break;
    }
    case games::DatabaseProblem::TooManyGames:
        Error(err) << file << ": byte " << games::kMaxGames * games::kGameRecordSize
                   << ": more than " << games::kMaxGames << " records\n";
        break;
    case games::DatabaseProblem::ReadFailed:
        Error(err) << file << ": read error\n";
        break;
    case games::DatabaseProblem::NoMemory:
        Error(err) << file << ": out of memory\n";
        break;
    }
    return std::nullopt;
}

// Characters, not bytes: every code page 437 byte is one character.
std::string Padded(const std::string& cp437, std::size_t width) {
    return ToUtf8(cp437) + std::string(width > cp437.size() ? width - cp437.size() : 0, ' ');
}

int List(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    const std::string& file = parsed.positionals[0];
    const auto records = LoadDatabase(file, err);
    if (!records) return kBadData;
    auto with_rating = [](std::string_view name, std::string_view rating) {
        std::string text(name);
        if (!rating.empty()) text += " (" + std::string(rating) + ")";
        return text;
    };
    std::vector<std::vector<std::string>> rows;
    rows.push_back(
        {"No", "Event", "Date", "Result", "White (DWZ)", "Black (DWZ)", "Opening", "Game file"});
    for (const games::TGameRecord& r : *records)
        rows.push_back({std::to_string(r.Number), r.Event.Str(), r.Date.Str(), r.Result.Str(),
                        with_rating(r.WhiteName.View(), r.WhiteRating.View()),
                        with_rating(r.BlackName.View(), r.BlackRating.View()), r.Opening.Str(),
                        r.GameFile.Str()});
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line += "  ";
            line += c + 1 == row.size() ? ToUtf8(row[c]) : Padded(row[c], widths[c]);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
    return kSuccess;
}

int Check(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    const std::string& file = parsed.positionals[0];
    std::string reason;
    const auto bytes = ReadWholeFile(file, reason);
    if (!bytes) {
        Error(err) << file << ": " << reason << "\n";
        return kBadData;
    }
    const fs::path dir = GamesDir(parsed, file);
    const auto problems = CheckDatabase(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
        [&](std::string_view name) { return FindGameFile(dir, name).has_value(); });
    for (const CheckProblem& p : problems)
        out << file << ": " << ProblemText(p) << "\n";
    if (!problems.empty()) return kBadData;
    out << file << ": sound, " << bytes->size() / games::kGameRecordSize << " records\n";
    return kSuccess;
}

int Export(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    const std::string& file = parsed.positionals[0];
    const auto records = LoadDatabase(file, err);
    if (!records) return kBadData;
    const fs::path dir = GamesDir(parsed, file);
    std::string pgn;
    for (const games::TGameRecord& record : *records) {
        std::optional<std::string> text;
        std::string where = file + ": record " + std::to_string(record.Number);
        if (!record.GameFile.Empty()) {
            const auto path = FindGameFile(dir, record.GameFile.View());
            std::string reason;
            if (path) text = ReadWholeFile(*path, reason);
            if (!text)
                Error(err) << where << ": game file " << ToUtf8(record.GameFile.View())
                           << " not found in " << dir.string() << "; the game has no moves\n";
            else
                where = path->string();
        }
        const ExportedGame game =
            RecordToPgn(record, text ? std::optional<std::string_view>(*text) : std::nullopt);
        for (const std::string& warning : game.warnings)
            Error(err) << where << ":" << warning << "\n";
        pgn += WritePgn(game.pgn);
    }
    if (const auto it = parsed.options.find("-o"); it != parsed.options.end()) {
        std::string reason;
        if (!ReplaceFile(it->second, pgn, reason)) {
            Error(err) << it->second << ": " << reason << "\n";
            return kBadData;
        }
    } else {
        out << pgn;
    }
    return kSuccess;
}

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    for (char c : s)
        base::cp437::AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// A GameFile tag that names a plain file may name the game's file again.
bool PlainFileName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxGameFileName && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

struct PendingFile {
    fs::path path;
    std::string bytes;
};

int Import(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    const std::string& in = parsed.positionals[0];
    const std::string& file = parsed.positionals[1];
    const bool force = parsed.options.count("--force") > 0;
    std::error_code ec;
    if (!force && fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec)
        return UsageError(err, "import", file + " exists; --force replaces it");
    std::string reason;
    auto text = ReadWholeFile(in, reason);
    if (!text) {
        Error(err) << in << ": " << reason << "\n";
        return kBadData;
    }
    if (!ValidUtf8(*text)) {
        Error(err) << in << ": not UTF-8; read as Latin-1\n";
        *text = Latin1ToUtf8(*text);
    }
    const PgnRead read = ReadPgn(*text);
    if (read.error) {
        Error(err) << in << ":" << read.error->line << ": " << read.error->message << "\n";
        return kBadData;
    }
    const fs::path dir = GamesDir(parsed, file);
    std::set<std::string> chosen;
    auto taken = [&](const std::string& name) {
        std::error_code e;
        return chosen.count(name) > 0 ||
               fs::symlink_status(dir / name, e).type() != fs::file_type::not_found;
    };
    std::vector<games::TGameRecord> records;
    std::vector<PendingFile> files;
    int status = kSuccess;
    for (std::size_t i = 0; i < read.games.size(); ++i) {
        const PgnGame& game = read.games[i];
        const std::string where =
            in + ":" + std::to_string(game.line) + ": game " + std::to_string(i + 1);
        if (records.size() >= games::kMaxGames) {
            Error(err) << where << ": a database holds at most " << games::kMaxGames
                       << " games; this one and the " << read.games.size() - i - 1
                       << " after it are left out\n";
            status = kBadData;
            break;
        }
        const std::string* setup = game.Tag("SetUp");
        if (game.Tag("FEN") && !(setup && *setup == "0")) {
            Error(err) << where
                       << ": starts from a set-up position (FEN), which a game file cannot hold\n";
            return kBadData;
        }
        ImportedGame imported = RecordFromPgn(game);
        for (const std::string& note : imported.cut_notes)
            Error(err) << where << ": " << note << "\n";
        std::vector<WrittenToken> tokens;
        for (const PgnMove& m : game.moves)
            tokens.push_back({m.text, m.line});
        const Translation german = SanToGerman(tokens);
        if (german.fault) {
            Error(err) << in << ":" << german.fault->line << ": game " << i + 1 << ": move "
                       << german.fault->move << ": " << german.fault->reason << "\n";
            return kBadData;
        }
        games::TGameRecord& record = imported.record;
        if (!german.moves.empty() || !imported.notes.empty()) {
            std::string name = imported.game_file;
            if (!PlainFileName(name) || taken(ToUtf8(name))) {
                const std::string* date = game.Tag("Date");
                const auto pgn_date = date ? ReadPgnDate(*date) : std::nullopt;
                name = MakeGameFileName(record.WhiteName.View(), record.BlackName.View(),
                                        pgn_date ? pgn_date->year : 0, taken);
            }
            if (name.empty()) {
                Error(err) << where << ": no free name for its game file in " << dir.string()
                           << "\n";
                return kBadData;
            }
            chosen.insert(ToUtf8(name));
            record.GameFile = name;
            const std::string* result = game.Tag("Result");
            const std::string pgn_result = result ? *result : game.result;
            const std::string file_result = RecordResult(pgn_result);
            const GameFileHead head{record.WhiteName.Str(), record.BlackName.Str(),
                                    record.Event.Str(),     record.Date.Str(),
                                    record.Result.Str(),    record.Opening.Str()};
            files.push_back(
                {dir / ToUtf8(name),
                 WriteGameFile(head, german.moves, file_result.empty() ? "*" : file_result,
                               imported.notes)});
        }
        records.push_back(record);
    }
    fs::create_directories(dir, ec);
    std::vector<fs::path> written;
    auto undo = [&] {
        for (const fs::path& p : written)
            fs::remove(p, ec);
    };
    for (const PendingFile& f : files) {
        if (!WriteNewFile(f.path, f.bytes, reason)) {
            Error(err) << f.path.string() << ": " << reason << "\n";
            undo();
            return kBadData;
        }
        written.push_back(f.path);
    }
    const games::DatabaseWrite result = games::WriteDatabaseFile(file, records);
    if (result != games::DatabaseWrite::Written) {
        const char* what = "could not be written completely";
        if (result == games::DatabaseWrite::CannotCreate) what = "cannot be created";
        if (result == games::DatabaseWrite::InPlaceFailed)
            what = "could not be written completely in place; its old contents may be lost";
        Error(err) << file << ": " << what << "; nothing imported\n";
        undo();
        return kBadData;
    }
    out << file << ": " << records.size() << " games, " << files.size() << " game files in "
        << dir.string() << "\n";
    return status;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    static const Command kCommands[] = {
        {"list", kListHelp, 1, {}, {}},
        {"check", kCheckHelp, 1, {}, {"--games-dir"}},
        {"export", kExportHelp, 1, {}, {"-o", "--games-dir"}},
        {"import", kImportHelp, 2, {"--force"}, {"--games-dir"}},
    };
    using Handler = int (*)(const Parsed&, std::ostream&, std::ostream&);
    static const Handler kHandlers[] = {List, Check, Export, Import};
    if (args.empty()) {
        err << kUsage;
        return kBadUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        out << kUsage;
        return kSuccess;
    }
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        if (args[0] != kCommands[i].name) continue;
        int status = kSuccess;
        const auto parsed = ParseArguments(
            kCommands[i], std::vector<std::string>(args.begin() + 1, args.end()), err, status);
        if (!parsed) return status;
        if (parsed->help) {
            out << kCommands[i].help;
            return kSuccess;
        }
        return kHandlers[i](*parsed, out, err);
    }
    return UsageError(err, "", "unknown command " + args[0]);
}

} // namespace kalmora_db
