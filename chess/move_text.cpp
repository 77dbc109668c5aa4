#include "chess/move_text.h"

#include <cctype>
#include <utility>

namespace chess {
namespace {

struct Token {
    std::string_view text;
    int line = 0;
};

std::vector<Token> SplitTokens(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\r' || c == '\t') {
            ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n' &&
                   text[i] != '\t')
                ++i;
            tokens.push_back({text.substr(start, i - start), line});
        }
    }
    return tokens;
}

bool IsResult(std::string_view t) {
    return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "\xAB-\xAB";
}

// "12." or "12...", the move following after a blank.
bool IsBareMoveNumber(std::string_view t) {
    const std::size_t digits = t.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string_view::npos &&
           t.find_first_not_of('.', digits) == std::string_view::npos;
}

bool IsAnnotation(std::string_view t) {
    return t == "!" || t == "?" || t == "!!" || t == "??" || t == "!?" || t == "?!";
}

// The marks behind a written move: "Dd4:?" gives "?".
std::string AnnotationOf(std::string_view written) {
    const std::size_t end = written.find_last_not_of("!?");
    return std::string(written.substr(end == std::string_view::npos ? 0 : end + 1));
}

struct MoveNumber {
    int number = 0;
    bool black = false;
    std::string_view rest; // the move glued to the number, if any
};

// "12.", "12.Sf3", "12...", "12...Sf6".
std::optional<MoveNumber> SplitMoveNumber(std::string_view t) {
    std::size_t digits = 0;
    while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[digits])))
        ++digits;
    if (digits == 0 || digits > 3 || digits >= t.size() || t[digits] != '.') return std::nullopt;
    MoveNumber n;
    n.number = std::stoi(std::string(t.substr(0, digits)));
    std::string_view after = t.substr(digits);
    if (after.substr(0, 3) == "...") {
        n.black = true;
        after.remove_prefix(3);
    } else {
        after.remove_prefix(1);
    }
    n.rest = after;
    return n;
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text), tokens_(SplitTokens(text)) {}

    MoveTextReport Run() {
        for (std::size_t i = 0; i < tokens_.size() && !report_.error; ++i)
            Step(i);
        EndSequence(nullptr);
        return report_;
    }

  private:
    struct Sequence {
        Position position;
        int ply = 0; // half-moves played from the start of the game
        bool isGame = false;
        bool placed = true;
        PlayedSequence played;
    };

    void Step(std::size_t i) {
        currentLine_ = tokens_[i].line;
        rawToken_ = tokens_[i].text;
        std::string_view t = rawToken_;
        // Brackets, quotes and punctuation glued to a move: the move counts,
        // and the mark behind it ends the sequence.
        while (t.size() > 1 && (t.front() == '(' || t.front() == '[' || t.front() == '"'))
            t.remove_prefix(1);
        bool endsAfter = false;
        while (t.size() > 1 &&
               std::string_view(",;)]\".").find(t.back()) != std::string_view::npos &&
               !IsBareMoveNumber(t)) {
            t.remove_suffix(1);
            endsAfter = true;
        }
        HandleToken(t);
        if (endsAfter) EndSequence(nullptr);
    }

    void HandleToken(std::string_view t) {
        if (IsResult(t)) {
            EndSequence(&t);
            pendingNumber_.reset();
            return;
        }
        if (const auto number = SplitMoveNumber(t)) {
            if (number->rest.empty()) {
                pendingNumber_ = *number;
                pendingText_ = t;
                return;
            }
            if (const auto move = ParseGermanMove(number->rest)) {
                pendingNumber_.reset();
                PlayNumbered(*number, *move, std::string(t));
                return;
            }
            if (LooksLikeForeignMove(number->rest)) return Fail("not in German notation");
            pendingNumber_.reset();
            EndSequence(nullptr);
            return;
        }
        if (pendingNumber_) {
            const MoveNumber number = *pendingNumber_;
            pendingNumber_.reset();
            if (const auto move = ParseGermanMove(t))
                return PlayNumbered(number, *move, std::string(pendingText_) + std::string(t));
            EndSequence(nullptr);
        }
        if (!current_) return; // prose, with or without moves in it
        if (IsAnnotation(t)) {
            if (!current_->played.played.empty()) current_->played.played.back().annotation += t;
            return;
        }
        if (const auto move = ParseGermanMove(t)) return PlayInSequence(*move, std::string(t));
        if (LooksLikeForeignMove(t)) return Fail("not in German notation");
        EndSequence(nullptr);
    }

    void PlayNumbered(const MoveNumber& n, const WrittenMove& move, std::string written) {
        if (n.number < 1) return Fail("move number 0");
        const int ply = 2 * (n.number - 1) + (n.black ? 1 : 0);
        if (current_ && current_->ply == ply) return PlayInSequence(move, std::move(written));
        EndSequence(nullptr);
        if (ply == 0) {
            current_ = Sequence{Position(), 0, true, true, {}};
            hasGame_ = true;
        } else if (ContinuesLastLine(ply, move)) {
            // "Nimmt er mit 10...De6:? zurück, gewinnt 11.Te1!": a move
            // that follows a side line where it stopped answers that line,
            // not the game it branched from.
            current_ = Start(LineStart::Continuation, lastIndex_, ply);
        } else if (hasGame_ && ply <= static_cast<int>(gamePath_.size())) {
            current_ = Start(LineStart::Branch, gameIndex_, ply);
        } else if (last_ && last_->ply == ply) {
            // Prose between the moves of one line ("auf 3...a6 folgt
            // 4.La4"): the line goes on where it stopped.
            if (last_->placed)
                current_ = Start(LineStart::Continuation, lastIndex_, ply);
            else
                current_ = Sequence{Position(), ply, false, false, {}};
        } else if (const int base = EarlierLineReaching(ply, move); base >= 0) {
            current_ = Start(LineStart::Elsewhere, base, ply);
        } else {
            current_ = Sequence{Position(), ply, false, false, {}};
        }
        PlayInSequence(move, std::move(written));
    }

    // A line that starts from `base` after its first `ply` moves.
    Sequence Start(LineStart start, int base, int ply) const {
        const auto& path = report_.sequences[static_cast<std::size_t>(base)].path;
        Sequence s{PositionAfter(path, static_cast<std::size_t>(ply)), ply, false, true, {}};
        s.played.start = start;
        s.played.startPly = ply;
        s.played.base = base;
        s.played.path.assign(path.begin(), path.begin() + ply);
        return s;
    }

    // The side line that ended last stopped at `ply` and allows `move`,
    // its capture and check marks included.
    bool ContinuesLastLine(int ply, const WrittenMove& move) const {
        if (!last_ || last_->isGame || !last_->placed || last_->ply != ply || lastIndex_ < 0)
            return false;
        Position there = last_->position;
        return !there.Play(move).has_value();
    }

    // The latest earlier line that has played `ply` moves and whose
    // position there allows `move`; -1 when none does.
    int EarlierLineReaching(int ply, const WrittenMove& move) const {
        for (std::size_t i = report_.sequences.size(); i-- > 0;) {
            const auto& path = report_.sequences[i].path;
            if (static_cast<int>(path.size()) < ply) continue;
            std::string reason;
            if (PositionAfter(path, static_cast<std::size_t>(ply)).Find(move, reason))
                return static_cast<int>(i);
        }
        return -1;
    }

    void PlayInSequence(const WrittenMove& move, std::string written) {
        PlayedSequence& played = current_->played;
        // A move joins its line once it is played (or, in a line that
        // cannot be played, as written).
        auto join = [&] {
            if (played.moves.empty()) played.firstLine = currentLine_;
            played.lastLine = currentLine_;
            if (!played.moves.empty()) played.moves += ' ';
            played.moves += written;
        };
        if (!current_->placed) {
            join();
            ++current_->ply;
            return;
        }
        const bool white = current_->position.WhiteToMove();
        std::string reason;
        const std::optional<Move> found = current_->position.Find(move, reason);
        const std::optional<std::string> failure =
            found ? current_->position.Play(move) : std::optional<std::string>(reason);
        if (failure) {
            const int number = current_->ply / 2 + 1;
            return Fail(*failure + " (move " + std::to_string(number) +
                        (white ? ", White)" : ", Black)"));
        }
        join();
        ++current_->ply;
        ++report_.movesChecked;
        played.path.push_back(*found);
        const auto offset = static_cast<std::size_t>(rawToken_.data() - text_.data());
        played.played.push_back({*found, written, AnnotationOf(written), currentLine_, offset});
        if (current_->isGame) gameTokens_.push_back(std::move(written));
    }

    void EndSequence(const std::string_view* result) {
        if (current_ && current_->isGame) {
            std::string joined;
            for (const std::string& tok : gameTokens_) {
                if (!joined.empty()) joined += ' ';
                joined += tok;
            }
            if (result) {
                joined += ' ';
                joined += *result;
            }
            report_.games.push_back(joined);
            gameTokens_.clear();
        }
        if (current_ && !current_->played.moves.empty()) {
            if (!current_->placed) {
                const PlayedSequence& p = current_->played;
                report_.unplaced.push_back({p.firstLine, p.lastLine, p.moves});
            } else {
                current_->played.fen = current_->position.ToFen();
                lastIndex_ = static_cast<int>(report_.sequences.size());
                if (current_->isGame) {
                    gameIndex_ = lastIndex_;
                    gamePath_ = current_->played.path;
                }
                report_.sequences.push_back(current_->played);
            }
            current_->played = PlayedSequence{};
        }
        if (current_) last_ = std::move(current_);
        current_.reset();
    }

    void Fail(std::string reason) {
        if (!report_.error)
            report_.error = MoveTextError{currentLine_, std::string(rawToken_), std::move(reason)};
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    MoveTextReport report_;
    int currentLine_ = 0;
    std::string_view rawToken_;
    std::string_view pendingText_;
    std::optional<Sequence> current_;
    std::optional<Sequence> last_; // the sequence that ended last
    int lastIndex_ = -1;           // its place in the report, when it was placed
    std::optional<MoveNumber> pendingNumber_;
    bool hasGame_ = false;
    int gameIndex_ = -1;         // the latest game from move 1 in the report
    std::vector<Move> gamePath_; // and its moves
    std::vector<std::string> gameTokens_;
};

} // namespace

MoveTextReport ReadMoveText(std::string_view text) {
    return Reader(text).Run();
}

Position PositionAfter(const std::vector<Move>& path, std::size_t plies) {
    Position position;
    for (std::size_t i = 0; i < plies && i < path.size(); ++i)
        position.Apply(path[i]);
    return position;
}

} // namespace chess
