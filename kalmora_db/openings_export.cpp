#include "kalmora_db/openings_export.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/cp437.h"
#include "chess/move_text.h"
#include "kalmora_db/opening_eco.h"
#include "kalmora_db/openings_text.h"
#include "kalmora_db/openings_tree.h"
#include "openings/catalogue.h"
#include "pgn/pgn_writer.h"

namespace kalmora_db {
namespace {

using base::cp437::ToUtf8;
using chess::LineStart;
using chess::PlayedSequence;

constexpr std::string_view kHistory = "Herkunft und Geschichte";
constexpr std::string_view kIdeas = "Ideen und Pl\x84ne";
constexpr std::string_view kMainLines = "Hauptvarianten";
constexpr std::string_view kTraps = "Fallen und typische Fehler";
constexpr std::string_view kModelGame = "Musterpartie";
constexpr std::string_view kKeyPoints = "Zum Merken";

using Tags = std::vector<std::pair<std::string, std::string>>;

// Each paragraph of `prose` a comment of its own, in UTF-8.
void AddComments(std::vector<std::string>& comments, std::string_view prose) {
    while (!prose.empty()) {
        const std::size_t end = prose.find(kParagraphBreak);
        comments.push_back(ToUtf8(prose.substr(0, end)));
        if (end == std::string_view::npos) break;
        prose.remove_prefix(end + kParagraphBreak.size());
    }
}

bool IsResultLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    return line == "1-0" || line == "0-1" || line == "1/2-1/2" || line == "\xAB-\xAB";
}

// The move as the move input takes it: "3...dc4:?" gives "dc4:".
std::string BareMove(std::string_view written) {
    const std::size_t dots = written.find_last_of('.');
    if (dots != std::string_view::npos) written.remove_prefix(dots + 1);
    const std::size_t end = written.find_last_not_of("!?");
    return std::string(written.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The moves of a line as the move input takes them.
std::vector<std::string> BareMoves(const PlayedSequence& line) {
    std::vector<std::string> moves;
    for (const auto& played : line.played)
        moves.push_back(BareMove(played.written));
    return moves;
}

// One game being built: its tags, its tree and its result.
struct GameOut {
    Tags tags;
    std::unique_ptr<MoveTree> tree;
    std::string result = "*";
    int firstPly = 0;
};

class OpeningExporter {
  public:
    OpeningExporter(std::string_view code, std::string_view bytes)
        : text_(bytes), report_(chess::ReadMoveText(bytes)) {
        const openings::CatalogueEntry* entry = openings::CatalogueEntryFor(code);
        menuName_ = entry ? std::string(entry->text) : text_.Title();
    }

    ExportedOpening Run() {
        SortLines();
        NameTheOpening();
        BuildOpeningGame();
        BuildModelGame();
        BuildDescribedStarts();
        ReportWhatIsLeftOut();
        for (const GameOut& game : games_) {
            out_.pgn += WritePgn({game.tags, game.tree->Line(), game.result, game.firstPly});
            ++out_.games;
            out_.lines += game.tree->Lines();
        }
        return std::move(out_);
    }

  private:
    const PlayedSequence& Seq(int i) const {
        return report_.sequences[static_cast<std::size_t>(i)];
    }

    // The game line or set-up line that a line grows from.
    int RootOf(int i) const {
        while (Seq(i).start == LineStart::Branch || Seq(i).start == LineStart::Continuation)
            i = Seq(i).base;
        return i;
    }

    bool InSection(const PlayedSequence& s, std::string_view title) const {
        const TextSection* section = text_.SectionAt(s.firstLine);
        return section && section->title == title;
    }

    void SortLines() {
        for (int i = 0; i < static_cast<int>(report_.sequences.size()); ++i) {
            const int root = RootOf(i);
            if (Seq(root).start == LineStart::Elsewhere)
                described_[root].push_back(i);
            else if (InSection(Seq(root), kModelGame))
                modelLines_.push_back(i);
            else
                openingLines_.push_back(i);
        }
        // The defining moves first, then the main lines and the traps, so
        // that the main line runs on through the first main line.
        auto rank = [this](int i) {
            if (Seq(i).start != LineStart::Game) return 3;
            if (text_.HeadingName(Seq(i).firstLine)) return 0;
            if (InSection(Seq(i), kMainLines)) return 1;
            return InSection(Seq(i), kTraps) ? 2 : 3;
        };
        std::stable_sort(openingLines_.begin(), openingLines_.end(),
                         [&](int a, int b) { return rank(a) < rank(b); });
    }

    void NameTheOpening() {
        openingName_ = text_.Title();
        for (int i : openingLines_) {
            const auto name = text_.HeadingName(Seq(i).firstLine);
            if (!name || Seq(i).start != LineStart::Game) continue;
            if (!name->empty()) openingName_ = *name;
            eco_ = std::string(EcoOfMoves(BareMoves(Seq(i))));
            break;
        }
    }

    Tags CommonTags(const std::string& white, const std::string& black, const std::string& site,
                    const std::string& date, const std::string& result) const {
        Tags tags = {{"Event", ToUtf8(menuName_)},
                     {"Site", site},
                     {"Date", date},
                     {"Round", "?"},
                     {"White", white},
                     {"Black", black},
                     {"Result", result},
                     {"Opening", ToUtf8(openingName_)}};
        if (!eco_.empty()) tags.emplace_back("ECO", eco_);
        tags.emplace_back("Annotator", "Kalmora");
        return tags;
    }

    GameOut& NewGame(Tags tags, const chess::Position& start, int firstPly, std::string result) {
        games_.push_back(
            {std::move(tags), std::make_unique<MoveTree>(start), std::move(result), firstPly});
        return games_.back();
    }

    // Puts a line into the tree with its marks; its comments go before its
    // first move of its own (or after its end when it has none) and after
    // its last move.
    void AddLine(GameOut& game, int i, const std::string& before, const std::string& after) {
        const PlayedSequence& s = Seq(i);
        const auto skip = static_cast<std::ptrdiff_t>(game.firstPly);
        const std::vector<chess::Move> moves(s.path.begin() + skip, s.path.end());
        std::vector<std::string> nags(moves.size() - s.played.size());
        for (const chess::PlayedMove& m : s.played)
            nags.push_back(NagOf(m.annotation));
        const MoveTree::Placed placed = game.tree->Add(moves, nags);
        if (!placed.last) return;
        if (!before.empty()) {
            if (placed.firstNew)
                AddComments(placed.firstNew->before, before);
            else
                AddComments(placed.last->after, before);
        }
        if (!after.empty()) AddComments(placed.last->after, after);
    }

    struct Comments {
        std::string before;
        std::string after;
    };

    // The paragraphs of lines `first` to `last`, each as its first and
    // last line.
    std::vector<std::pair<int, int>> Paragraphs(int first, int last) const {
        std::vector<std::pair<int, int>> out;
        for (int n = first; n <= last; ++n) {
            if (IsBlankLine(text_.Line(n))) continue;
            int end = n;
            while (end + 1 <= last && !IsBlankLine(text_.Line(end + 1)))
                ++end;
            out.emplace_back(n, end);
            n = end;
        }
        return out;
    }

    // The text around the move lines of a section: a line's label or the
    // paragraph that leads to it comes before it, the rest after the line
    // before it, and what follows the last line after that one.
    std::map<int, Comments> SectionComments(const std::vector<int>& lines, int first,
                                            int last) const {
        std::map<int, Comments> out;
        int gapFirst = first;
        int previous = -1;
        for (int i : lines) {
            const PlayedSequence& s = Seq(i);
            auto paragraphs = Paragraphs(gapFirst, s.firstLine - 1);
            std::string before;
            if (!paragraphs.empty()) {
                const auto [pFirst, pLast] = paragraphs.back();
                // A label stands right above the line; a paragraph that leads
                // to it stands apart from the line before and is not indented
                // like that line's commentary.
                const bool label = pLast == s.firstLine - 1;
                const bool leads =
                    label || (pFirst != gapFirst && text_.Line(pFirst).front() != ' ');
                if (previous < 0) {
                    before = text_.Prose(paragraphs.front().first, pLast);
                    paragraphs.clear();
                } else if (leads) {
                    before = text_.Prose(pFirst, pLast);
                    paragraphs.pop_back();
                }
            }
            if (previous >= 0 && !paragraphs.empty())
                out[previous].after =
                    text_.Prose(paragraphs.front().first, paragraphs.back().second);
            out[i].before = before;
            gapFirst = s.lastLine + 1;
            // A result on a line of its own ends the line; the game's tags have it.
            while (gapFirst <= last && IsResultLine(text_.Line(gapFirst)))
                ++gapFirst;
            previous = i;
        }
        if (previous >= 0) out[previous].after = text_.Prose(gapFirst, last);
        return out;
    }

    std::string SectionProse(std::string_view title) const {
        const TextSection* s = text_.Section(title);
        if (!s) return {};
        const std::string prose = text_.Prose(s->firstLine, s->lastLine);
        return prose.empty() ? prose : std::string(title) + ": " + prose;
    }

    // The lines of `lines` that begin at move 1 in the section `title`.
    std::vector<int> GameLinesIn(const std::vector<int>& lines, std::string_view title) const {
        std::vector<int> out;
        for (int i : lines)
            if (Seq(i).start == LineStart::Game && InSection(Seq(i), title)) out.push_back(i);
        return out;
    }

    void BuildOpeningGame() {
        GameOut& game =
            NewGame(CommonTags("?", "?", "?", "????.??.??", "*"), chess::Position(), 0, "*");
        for (std::string_view title : {kHistory, kIdeas})
            if (std::string prose = SectionProse(title); !prose.empty())
                AddComments(game.tree->Opening(), prose);
        std::map<int, Comments> comments;
        for (int i : openingLines_) {
            const auto name = text_.HeadingName(Seq(i).firstLine);
            if (name && Seq(i).start == LineStart::Game) comments[i].before = *name;
        }
        for (std::string_view title : {kMainLines, kTraps}) {
            const TextSection* section = text_.Section(title);
            if (!section) continue;
            comments.merge(SectionComments(GameLinesIn(openingLines_, title), section->firstLine,
                                           section->lastLine));
        }
        for (int i : openingLines_)
            AddLine(game, i, comments[i].before, comments[i].after);
        if (std::string prose = SectionProse(kKeyPoints); !prose.empty()) AddComment(game, prose);
    }

    // After the main line's last move, or before the first when there is none.
    static void AddComment(GameOut& game, const std::string& prose) {
        MoveNode* end = game.tree->MainLineEnd();
        if (end)
            AddComments(end->after, prose);
        else
            AddComments(game.tree->Opening(), prose);
    }

    void BuildModelGame() {
        const auto head = text_.ModelGame();
        const TextSection* section = text_.Section(kModelGame);
        if (!head || !section) {
            if (!modelLines_.empty())
                out_.notes.push_back(std::to_string(Seq(modelLines_.front()).firstLine) +
                                     ": the model game has no head \"White - Black, Place Year, "
                                     "Result\"; its moves are written as lines of the opening");
            // Without a head its moves still belong to the text.
            for (int i : modelLines_)
                AddLine(games_.front(), i, "", "");
            return;
        }
        const std::string date = head->year.empty() ? "????.??.??" : head->year + ".??.??";
        GameOut& game =
            NewGame(CommonTags(ToUtf8(head->white), ToUtf8(head->black),
                               ToUtf8(head->place.empty() ? "?" : head->place), date, head->result),
                    chess::Position(), 0, head->result);
        std::map<int, Comments> comments = SectionComments(GameLinesIn(modelLines_, kModelGame),
                                                           head->line + 1, section->lastLine);
        for (int i : modelLines_)
            AddLine(game, i, comments[i].before, comments[i].after);
        if (modelLines_.empty())
            if (std::string prose = text_.Prose(head->line + 1, section->lastLine); !prose.empty())
                AddComments(game.tree->Opening(), prose);
    }

    void BuildDescribedStarts() {
        for (const auto& [root, lines] : described_) {
            const PlayedSequence& s = Seq(root);
            const int ply = s.startPly;
            const chess::Position start =
                chess::PositionAfter(s.path, static_cast<std::size_t>(ply));
            std::string fen = start.ToFen();
            fen.erase(fen.rfind(' '));
            fen += ' ';
            fen += std::to_string(ply / 2 + 1);
            Tags tags = CommonTags("?", "?", "?", "????.??.??", "*");
            tags.emplace_back("SetUp", "1");
            tags.emplace_back("FEN", fen);
            GameOut& game = NewGame(std::move(tags), start, ply, "*");
            for (int i : lines)
                AddLine(game, i, i == root ? ParagraphAround(s.firstLine) : "", "");
            out_.notes.push_back(std::to_string(s.firstLine) + ": " + ToUtf8(s.moves) +
                                 ": starts from a position the text only describes; written as a "
                                 "game of its own from the position of the line at " +
                                 std::to_string(Seq(s.base).firstLine));
        }
    }

    std::string ParagraphAround(int line) const {
        int first = line, last = line;
        while (first > 1 && !IsBlankLine(text_.Line(first - 1)))
            --first;
        while (last < text_.LineCount() && !IsBlankLine(text_.Line(last + 1)))
            ++last;
        return text_.Prose(first, last);
    }

    void ReportWhatIsLeftOut() {
        for (const chess::UnplacedLine& u : report_.unplaced)
            out_.problems.push_back(std::to_string(u.firstLine) + ": " + ToUtf8(u.moves) +
                                    ": starts from a position that no line of the text reaches; "
                                    "not written");
        if (report_.error)
            out_.problems.push_back(std::to_string(report_.error->line) + ": " +
                                    ToUtf8(report_.error->token) + ": " + report_.error->reason +
                                    "; the moves from here on are not written");
    }

    OpeningText text_;
    chess::MoveTextReport report_;
    std::string menuName_;
    std::string openingName_;
    std::string eco_;
    std::vector<int> openingLines_;
    std::vector<int> modelLines_;
    std::map<int, std::vector<int>> described_; // by the line that starts each
    std::deque<GameOut> games_;
    ExportedOpening out_;
};

} // namespace

ExportedOpening ExportOpening(std::string_view code, std::string_view bytes) {
    return OpeningExporter(code, bytes).Run();
}

} // namespace kalmora_db
