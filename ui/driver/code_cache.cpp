#include "ui/driver/code_cache.h"

#include <algorithm>
#include <new>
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
        // A code short enough to need no memory of its own is still made.
        std::string& code = unremembered_[nextUnremembered_++ % unremembered_.size()];
        code = make();
        return code;
    }
}

namespace {
// Two numbers of any int value in one key, without a collision.
std::uint64_t KeyOf(int a, int b) {
    return std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b);
}
} // namespace

const std::string& CodeCache::MoveTo(int x, int y) {
    return Remembered(moves_, KeyOf(x, y), [&] { return codes_.moveTo(x, y); });
}
const std::string& CodeCache::MoveRight(int n) {
    return Remembered(rights_, KeyOf(0, n), [&] { return codes_.moveRight(n); });
}
const std::string& CodeCache::MoveDown(int n) {
    return Remembered(downs_, KeyOf(0, n), [&] { return codes_.moveDown(n); });
}
const std::string& CodeCache::EraseCharacters(int n) {
    return Remembered(erases_, KeyOf(0, n), [&] { return codes_.eraseCharacters(n); });
}
const std::string& CodeCache::Attributes(int from, std::uint8_t to) {
    return Remembered(attributes_, KeyOf(from, to), [&] { return codes_.attributes(from, to); });
}

} // namespace ui
