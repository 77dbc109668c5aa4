#include "kalmora_db/openings_tree.h"

#include <string_view>

#include "chess/notation.h"

namespace kalmora_db {
namespace {

constexpr std::size_t kLineWidth = 79;

bool SameMove(const chess::Move& a, const chess::Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

class Words {
  public:
    void Add(std::string_view word) {
        if (word.empty()) return;
        if (!line_.empty() && line_.size() + 1 + word.size() > kLineWidth) Break();
        if (!line_.empty()) line_ += ' ';
        line_ += word;
    }
    // A comment's words wrap like moves; the braces stay with their words,
    // and a '}' inside, which would end it, becomes ')'.
    void Comment(std::string_view text) {
        std::string words;
        for (char c : text)
            words += c == '}' ? ')' : c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        std::vector<std::string> list;
        std::size_t start = 0;
        while (start < words.size()) {
            std::size_t end = words.find(' ', start);
            if (end == std::string::npos) end = words.size();
            if (end > start) list.push_back(words.substr(start, end - start));
            start = end + 1;
        }
        if (list.empty()) return;
        list.front() = "{" + list.front();
        list.back() += "}";
        for (const std::string& w : list)
            Add(w);
    }
    std::string Done() {
        if (!line_.empty()) Break();
        return std::move(text_);
    }

  private:
    void Break() {
        text_ += line_;
        text_ += '\n';
        line_.clear();
    }
    std::string text_;
    std::string line_;
};

std::string Numbered(int ply, const std::string& san, bool black_number) {
    const std::string number = std::to_string(ply / 2 + 1);
    if (ply % 2 == 0) return number + ". " + san;
    return black_number ? number + "... " + san : san;
}

// One move with its comments and marks; true when a Black move after it
// needs its number again.
bool WriteMove(Words& out, const MoveNode& node, int ply, bool need_number) {
    for (const std::string& c : node.before)
        out.Comment(c);
    out.Add(Numbered(ply, node.san, need_number || !node.before.empty()));
    out.Add(node.nag);
    for (const std::string& c : node.after)
        out.Comment(c);
    return !node.after.empty();
}

// The moves after `parent`: its first child, the other children as
// variations, then on along the first child.
void WriteLine(Words& out, const MoveNode& parent, int ply, bool need_number) {
    const MoveNode* at = &parent;
    while (!at->children.empty()) {
        const MoveNode& main = *at->children.front();
        bool again = WriteMove(out, main, ply, need_number);
        for (std::size_t i = 1; i < at->children.size(); ++i) {
            const MoveNode& other = *at->children[i];
            out.Add("(");
            WriteMove(out, other, ply, true);
            WriteLine(out, other, ply + 1, !other.after.empty());
            out.Add(")");
            again = true;
        }
        need_number = again;
        at = &main;
        ++ply;
    }
}

// Walked without recursion: a line may be thousands of moves long.
int CountLines(const MoveNode& root) {
    int lines = 0;
    std::vector<const MoveNode*> open{&root};
    while (!open.empty()) {
        const MoveNode* node = open.back();
        open.pop_back();
        if (node->children.empty()) ++lines;
        for (const auto& child : node->children)
            open.push_back(child.get());
    }
    return lines;
}

} // namespace

std::string NagOf(const std::string& annotation) {
    static const char* const kMarks[] = {"!", "?", "!!", "??", "!?", "?!"};
    for (std::size_t i = 0; i < std::size(kMarks); ++i)
        if (annotation == kMarks[i]) return "$" + std::to_string(i + 1);
    return {};
}

MoveTree::MoveTree(const chess::Position& start, int first_ply)
    : start_(start), first_ply_(first_ply) {}

MoveTree::~MoveTree() {
    // Node by node, so that a long line does not unwind one call per move.
    std::vector<std::unique_ptr<MoveNode>> open;
    for (auto& child : root_.children)
        open.push_back(std::move(child));
    while (!open.empty()) {
        std::unique_ptr<MoveNode> node = std::move(open.back());
        open.pop_back();
        for (auto& child : node->children)
            open.push_back(std::move(child));
    }
}

MoveTree::Placed MoveTree::Add(const std::vector<chess::Move>& moves,
                               const std::vector<std::string>& nags) {
    Placed placed;
    chess::Position position = start_;
    MoveNode* at = &root_;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        MoveNode* next = nullptr;
        for (const auto& child : at->children)
            if (SameMove(child->move, moves[i])) next = child.get();
        if (!next) {
            auto node = std::make_unique<MoveNode>();
            node->move = moves[i];
            node->san = chess::SanOf(position, moves[i]);
            next = node.get();
            at->children.push_back(std::move(node));
            if (!placed.first_new) placed.first_new = next;
        }
        if (i < nags.size() && next->nag.empty()) next->nag = nags[i];
        position.Apply(moves[i]);
        at = next;
    }
    if (at != &root_) placed.last = at;
    return placed;
}

MoveNode* MoveTree::MainLineEnd() {
    MoveNode* at = nullptr;
    for (MoveNode* next = &root_; !next->children.empty(); next = next->children.front().get())
        at = next->children.front().get();
    return at;
}

int MoveTree::Lines() const {
    return root_.children.empty() ? 0 : CountLines(root_);
}

std::string MoveTree::Movetext(const std::string& result) const {
    Words out;
    for (const std::string& c : opening_)
        out.Comment(c);
    WriteLine(out, root_, first_ply_, first_ply_ % 2 == 1);
    out.Add(result);
    return out.Done();
}

} // namespace kalmora_db
