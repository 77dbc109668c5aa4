#include "kalmora_db/openings_tree.h"

#include <iterator>

#include "chess/notation.h"

namespace kalmora_db {
namespace {

bool SameMove(const chess::Move& a, const chess::Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

void AppendMove(PgnLine& line, const MoveNode& node) {
    for (const std::string& c : node.before)
        line.push_back(CommentItem(c));
    line.push_back(MoveItem(node.san));
    if (!node.nag.empty()) line.push_back({PgnItem::Kind::Nag, node.nag, 0, {}});
    for (const std::string& c : node.after)
        line.push_back(CommentItem(c));
}

// The moves after `parent`: its first child, the other children as
// variations of it, then on along the first child.
PgnLine LineAfter(const MoveNode& parent) {
    PgnLine line;
    for (const MoveNode* at = &parent; !at->children.empty(); at = at->children.front().get()) {
        AppendMove(line, *at->children.front());
        for (std::size_t i = 1; i < at->children.size(); ++i) {
            PgnLine variation;
            AppendMove(variation, *at->children[i]);
            PgnLine rest = LineAfter(*at->children[i]);
            variation.insert(variation.end(), std::make_move_iterator(rest.begin()),
                             std::make_move_iterator(rest.end()));
            line.push_back(VariationItem(std::move(variation)));
        }
    }
    return line;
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
        if (annotation == kMarks[i]) return std::string("$").append(std::to_string(i + 1));
    return {};
}

MoveTree::MoveTree(const chess::Position& start) : start_(start) {}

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
            if (!placed.firstNew) placed.firstNew = next;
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

PgnLine MoveTree::Line() const {
    PgnLine line;
    for (const std::string& c : opening_)
        line.push_back(CommentItem(c));
    PgnLine moves = LineAfter(root_);
    line.insert(line.end(), std::make_move_iterator(moves.begin()),
                std::make_move_iterator(moves.end()));
    return line;
}

} // namespace kalmora_db
