#include "kalmora_db/commands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "base/cp437.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "games/game_record.h"
#include "kalmora_db/database_check.h"
#include "kalmora_db/database_problem.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/export_command.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/import_command.h"
#include "kalmora_db/openings_command.h"
#include "kalmora_db/stats_command.h"
#include "pgn/output_encoding.h"
#include "pgn/text_encoding.h"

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
    "  import IN.pgn FILE [--append]  a database and game files from PGN\n"
    "  openings [CODE...]             the opening texts as PGN\n"
    "  stats FILE [--player NAME]     how a player scores with each opening\n"
    "\n"
    "kalmora-db COMMAND --help tells more; kalmora-db --version the version.\n"
    "Exit status: 0 success, 1 bad data, 2 bad usage.\n";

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
    "                         [--encoding iso-8859-1|utf-8]\n"
    "Writes the games of the database FILE as PGN to OUT.pgn, or to the\n"
    "standard output without -o or with -o -. Each game file, looked up in DIR\n"
    "(by default the folder of FILE; a name with a folder part or \"..\" is not\n"
    "read), gives the moves in German notation with their comments, variations\n"
    "and NAGs, written as SAN, and the tags it keeps; a game file that cannot\n"
    "be read is named and makes the exit status 1, one whose moves do not play\n"
    "goes into a comment. DWZ ratings become the tags WhiteDWZ and BlackDWZ, an\n"
    "Elo rating that filled the field WhiteElo and BlackElo. The PGN is ISO\n"
    "8859-1, the standard's encoding, which ChessX, ChessBase and SCID read;\n"
    "--encoding utf-8 writes UTF-8, for lichess and chess.js. A game with a\n"
    "character that ISO 8859-1 lacks is written in UTF-8 and named. A game file\n"
    "longer than 128 KB is left out, and named.\n";

constexpr std::string_view kImportHelp =
    "Usage: kalmora-db import IN.pgn FILE [--games-dir DIR] [--append | --force]\n"
    "Makes the database FILE from the games of IN.pgn (- for the standard input):\n"
    "one record per game, its tags cut to the fields' sizes, and for each game\n"
    "with moves or other tags a game file in DIR (by default the folder of FILE)\n"
    "that keeps the moves in German notation with comments, variations and NAGs\n"
    "and every tag the record has no field for, named after the players and the\n"
    "year. A game without an Opening tag is named from its first moves as the\n"
    "move input names it. Both folders must exist. A game that cannot be read\n"
    "or played, or of another variant than standard chess, is skipped with a\n"
    "message; the exit status is then 1. A game the database holds already (the\n"
    "same tags and moves) is not imported again and only counted. An existing\n"
    "FILE is replaced only with --force, which leaves the game files of the\n"
    "database it replaces (the summary counts them); --append keeps its games\n"
    "and game files and adds the new ones after them.\n"
    "At most 32767 games fit into a database, and a game takes at most 128 KB\n"
    "and 8000 moves, NAGs, comments and variations, as PGN and as game file.\n";

constexpr std::string_view kStatsHelp =
    "Usage: kalmora-db stats FILE [--player NAME] [--by opening|eco|year] [--min N]\n"
    "                 [--format text|csv|json] [--encoding utf-8|iso-8859-1]\n"
    "                 [--games-dir DIR]\n"
    "Counts the games of the database FILE by opening: games, won, drawn, lost,\n"
    "the score in per cent of the finished games (a draw counts half), the\n"
    "average DWZ of the opponents where the records have one, and the text that\n"
    "covers the opening (\"Span\", \"Sizi\", as the menus open it). A game counts\n"
    "under its Opening field; without one, under the name the move input gives\n"
    "the first moves of its game file (looked up in DIR, by default the folder\n"
    "of FILE). With --player only the games NAME played as White or Black count,\n"
    "from NAME's side (the name matches exactly, as the search dialog compares);\n"
    "without it every game counts from White's side. --by eco counts by the ECO\n"
    "tag of the game file or the code of the opening's name, --by year by the\n"
    "year of the date. Most games first, then by name; --min N leaves out the\n"
    "rows of fewer than N games; the total line last counts every game.\n"
    "--format csv and json write the same table for other programs (JSON is\n"
    "always UTF-8); names are UTF-8 unless --encoding iso-8859-1 says otherwise.\n"
    "A record or game file that cannot be read is named; the others are counted\n"
    "and the exit status is 1.\n";

// A command that takes any number of arguments.
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

struct Command {
    std::string_view name;
    std::string_view help;
    std::size_t positionals;           // or kAnyCount
    std::set<std::string_view> flags;  // options without a value
    std::set<std::string_view> valued; // options with one
};

struct Parsed {
    std::vector<std::string> positionals;
    std::map<std::string, std::string> options;
    bool help = false;
};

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
        } else if (command.flags.contains(a)) {
            parsed.options[a] = "";
        } else if (command.valued.contains(a)) {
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
    if (!parsed.help && command.positionals != kAnyCount &&
        parsed.positionals.size() != command.positionals) {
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

std::optional<std::string> Option(const Parsed& parsed, const std::string& name) {
    const auto it = parsed.options.find(name);
    if (it == parsed.options.end()) return std::nullopt;
    return it->second;
}

// The --encoding of a command: ISO 8859-1 for what other programs read
// unless it says otherwise; nothing, with the usage error reported, for a
// value it does not know.
std::optional<OutputEncoding> EncodingOption(const Parsed& parsed, std::string_view command,
                                             std::ostream& err,
                                             OutputEncoding unsaid = OutputEncoding::Latin1) {
    const auto named = Option(parsed, "--encoding");
    if (!named) return unsaid;
    const auto encoding = OutputEncodingNamed(*named);
    if (!encoding)
        UsageError(err, command,
                   "--encoding takes " + std::string(kOutputEncodings) + ", not " + *named);
    return encoding;
}

// The records of a database file, or the error reported.
std::optional<std::vector<games::TGameRecord>> LoadDatabase(const std::string& file,
                                                            std::ostream& err) {
    games::DatabaseRead read = games::ReadDatabaseFile(file);
    if (read.problem == games::DatabaseProblem::None) return std::move(read.records);
    ReportDatabaseProblem(err, file, read.problem);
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
    auto withRating = [](std::string_view name, std::string_view rating) {
        std::string text(name);
        if (!rating.empty()) text += " (" + std::string(rating) + ")";
        return text;
    };
    std::vector<std::vector<std::string>> rows;
    rows.push_back(
        {"No", "Event", "Date", "Result", "White (DWZ)", "Black (DWZ)", "Opening", "Game file"});
    for (const games::TGameRecord& r : *records)
        rows.push_back({std::to_string(r.Number), r.Event.Str(), r.Date.Str(), r.Result.Str(),
                        withRating(r.WhiteName.View(), r.WhiteRating.View()),
                        withRating(r.BlackName.View(), r.BlackRating.View()), r.Opening.Str(),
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

// The error stream shows progress when it is the program's own and a terminal.
bool ShowsProgress(const std::ostream& err) {
    return &err == &std::cerr && ::isatty(STDERR_FILENO);
}

int Export(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    const auto encoding = EncodingOption(parsed, "export", err);
    if (!encoding) return kBadUsage;
    const std::string& file = parsed.positionals[0];
    ExportRequest request;
    request.encoding = *encoding;
    request.database = file;
    request.gamesDir = GamesDir(parsed, file);
    if (const auto it = parsed.options.find("-o"); it != parsed.options.end())
        request.output = it->second;
    request.progress = ShowsProgress(err);
    return ExportPgn(request, out, err);
}

int Import(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    ImportRequest request;
    request.pgn = parsed.positionals[0];
    request.database = parsed.positionals[1];
    request.force = parsed.options.contains("--force");
    request.append = parsed.options.contains("--append");
    if (request.force && request.append)
        return UsageError(err, "import",
                          "--append adds to a database, --force replaces it: not both");
    std::error_code ec;
    if (!request.force && !request.append &&
        fs::symlink_status(request.database, ec).type() != fs::file_type::not_found && !ec)
        return UsageError(err, "import",
                          request.database + " exists; --append adds to it, --force replaces it");
    request.gamesDir = GamesDir(parsed, request.database);
    request.progress = ShowsProgress(err);
    return ImportPgn(request, out, err);
}

int Openings(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    OpeningsRequest request;
    request.codes = parsed.positionals;
    request.output = Option(parsed, "-o");
    if (const auto dir = Option(parsed, "--texts-dir")) request.textsDir = *dir;
    const auto encoding = EncodingOption(parsed, "openings", err);
    if (!encoding) return kBadUsage;
    request.encoding = *encoding;
    return WriteOpenings(request, out, err);
}

// The value of a stats option that names one of a few choices, left as it
// is when the option is not given; false, with the usage error reported,
// for a name it does not know.
template <typename Choice>
bool ChosenOption(const Parsed& parsed, const std::string& option,
                  std::initializer_list<std::pair<std::string_view, Choice>> choices,
                  Choice& chosen, std::ostream& err) {
    const auto named = Option(parsed, option);
    if (!named) return true;
    std::string known; // "opening, eco or year"
    for (const auto* it = choices.begin(); it != choices.end(); ++it) {
        if (*named == it->first) {
            chosen = it->second;
            return true;
        }
        if (it != choices.begin()) known += it + 1 == choices.end() ? " or " : ", ";
        known += it->first;
    }
    UsageError(err, "stats", option + " takes " + known + ", not " + *named);
    return false;
}

int Stats(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    StatsRequest request;
    request.database = parsed.positionals[0];
    request.gamesDir = GamesDir(parsed, request.database);
    if (const auto player = Option(parsed, "--player")) {
        const Cp437Text name = ToCp437Text(ValidUtf8(*player) ? *player : Latin1ToUtf8(*player));
        request.player = name.text;
    }
    if (!ChosenOption(
            parsed, "--by",
            {{"opening", StatsKey::Opening}, {"eco", StatsKey::Eco}, {"year", StatsKey::Year}},
            request.by, err))
        return kBadUsage;
    if (const auto min = Option(parsed, "--min")) {
        const bool digits = !min->empty() && min->size() <= 5 &&
                            min->find_first_not_of("0123456789") == std::string::npos;
        if (!digits) return UsageError(err, "stats", "--min takes a number of games, not " + *min);
        request.minGames = std::stoi(*min);
    }
    if (!ChosenOption(
            parsed, "--format",
            {{"text", StatsFormat::Text}, {"csv", StatsFormat::Csv}, {"json", StatsFormat::Json}},
            request.format, err))
        return kBadUsage;
    const auto encoding = EncodingOption(parsed, "stats", err, OutputEncoding::Utf8);
    if (!encoding) return kBadUsage;
    if (request.format == StatsFormat::Json && *encoding != OutputEncoding::Utf8)
        return UsageError(err, "stats", "JSON is always UTF-8");
    request.encoding = *encoding;
    return WriteOpeningStats(request, out, err);
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    static const Command kCommands[] = {
        {"list", kListHelp, 1, {}, {}},
        {"check", kCheckHelp, 1, {}, {"--games-dir"}},
        {"export", kExportHelp, 1, {}, {"-o", "--games-dir", "--encoding"}},
        {"import", kImportHelp, 2, {"--force", "--append"}, {"--games-dir"}},
        {"openings", kOpeningsHelp, kAnyCount, {}, {"-o", "--texts-dir", "--encoding"}},
        {"stats",
         kStatsHelp,
         1,
         {},
         {"--player", "--by", "--min", "--format", "--encoding", "--games-dir"}},
    };
    using Handler = int (*)(const Parsed&, std::ostream&, std::ostream&);
    static const Handler kHandlers[] = {List, Check, Export, Import, Openings, Stats};
    if (args.empty()) {
        err << kUsage;
        return kBadUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        out << kUsage;
        return kSuccess;
    }
    if (args[0] == "--version") {
        out << "kalmora-db " KALMORA_VERSION "\n";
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
