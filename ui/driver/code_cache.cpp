#include "ui/driver/code_cache.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

namespace ui {

CodeCache::CodeCache(TerminalCodes codes) : codes_(std::move(codes)) {
    if (codes_.moveTo) shortestMove_ = codes_.moveTo(0, 0).size();
    if (codes_.moveRight) shortestMove_ = std::min(shortestMove_, codes_.moveRight(1).size());
}

template <typename Make>
const std::string& CodeCache::Remembered(Made& made, std::uint64_t key, Make make) {
    const auto found = made.find(key);
    if (found != made.end()) return found->second;
    try {
        return made.emplace(key, make()).first->second;
    } catch (const std::bad_alloc&) {
        return Unremembered(make);
    }
}

template <typename Make> const std::string& CodeCache::Remembered(ByCount& made, int n, Make make) {
    // Counts beyond any screen's width are made each time.
    constexpr int kCounts = 1024;
    if (n < 0 || n >= kCounts) return Unremembered(make);
    const auto i = static_cast<std::size_t>(n);
    if (i < made.size() && !made[i].empty()) return made[i];
    try {
        if (i >= made.size()) made.resize(std::max(i + 1, 2 * made.size()));
        made[i] = make();
        return made[i];
    } catch (const std::bad_alloc&) {
        return Unremembered(make);
    }
}

template <typename Make> const std::string& CodeCache::Unremembered(Make make) {
    // A code short enough to need no memory of its own is still made.
    std::string& code = unremembered_[nextUnremembered_++ % unremembered_.size()];
    code = make();
    return code;
}

namespace {
// Two numbers of any int value in one key, without a collision.
std::uint64_t KeyOf(int a, int b) {
    return std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b);
}
// Three numbers below 2^21 in one key; nullopt for others.
std::optional<std::uint64_t> KeyOf(int a, int b, int c) {
    constexpr int kLimit = 1 << 21;
    if (a < 0 || b < 0 || c < 0 || a >= kLimit || b >= kLimit || c >= kLimit) return std::nullopt;
    return std::uint64_t{static_cast<std::uint32_t>(a)} << 42 |
           std::uint64_t{static_cast<std::uint32_t>(b)} << 21 | static_cast<std::uint32_t>(c);
}

} // namespace

const std::string& CodeCache::MoveTo(int x, int y) {
    return Remembered(moves_, KeyOf(x, y), [&] { return codes_.moveTo(x, y); });
}
const std::string& CodeCache::MoveRight(int n) {
    return Remembered(rights_, n, [&] { return codes_.moveRight(n); });
}
const std::string& CodeCache::MoveDown(int n) {
    return Remembered(downs_, n, [&] { return codes_.moveDown(n); });
}
const std::string& CodeCache::EraseCharacters(int n) {
    return Remembered(erases_, n, [&] { return codes_.eraseCharacters(n); });
}
const std::string& CodeCache::Attributes(int from, std::uint8_t to) {
    return Remembered(attributes_, KeyOf(from, to), [&] { return codes_.attributes(from, to); });
}

const std::string& CodeCache::SetRegion(int top, int bottom) {
    return Remembered(regions_, KeyOf(top, bottom), [&] { return codes_.setRegion(top, bottom); });
}
const std::string& CodeCache::ScrollUp(int n, int top, int bottom) {
    const auto key = KeyOf(n, top, bottom);
    if (!key) return made_ = codes_.scrollUp(n, top, bottom);
    // Up and down share a table: the lowest bit tells them apart.
    return Remembered(scrolls_, *key << 1, [&] { return codes_.scrollUp(n, top, bottom); });
}
const std::string& CodeCache::ScrollDown(int n, int top, int bottom) {
    const auto key = KeyOf(n, top, bottom);
    if (!key) return made_ = codes_.scrollDown(n, top, bottom);
    return Remembered(scrolls_, *key << 1 | 1, [&] { return codes_.scrollDown(n, top, bottom); });
}

} // namespace ui
