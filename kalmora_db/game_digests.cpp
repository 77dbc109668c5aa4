#include "kalmora_db/game_digests.h"

#include <array>
#include <span>

#include "files/file_descriptor.h"

namespace kalmora_db {
namespace {

// FNV-1a over 64 bits, continued from `hash`.
std::uint64_t Fnv(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

std::uint64_t RecordHash(const games::TGameRecord& record) {
    games::TGameRecord fields = record;
    fields.Number = 0;
    fields.GameFile = "";
    const auto image = games::EncodeGameRecord(fields);
    return Fnv(0xCBF29CE484222325ULL, image);
}

// Never 0, which marks a free slot.
std::uint64_t Finished(std::uint64_t hash) {
    return hash == 0 ? 1 : hash;
}

} // namespace

std::uint64_t GameDigest(const games::TGameRecord& record, std::string_view gameText) {
    return Finished(Fnv(RecordHash(record),
                        {reinterpret_cast<const std::uint8_t*>(gameText.data()), gameText.size()}));
}

std::optional<std::uint64_t> GameDigestOfFile(const games::TGameRecord& record,
                                              const std::filesystem::path& path) {
    const files::FileDescriptor fd = files::OpenRegularFile(path);
    if (!fd.Valid()) return std::nullopt;
    std::uint64_t hash = RecordHash(record);
    std::array<std::uint8_t, 1 << 14> piece{};
    for (;;) {
        const std::optional<std::size_t> n = files::ReadSome(fd.Get(), piece);
        if (!n) return std::nullopt;
        if (*n == 0) break;
        hash = Fnv(hash, std::span(piece).first(*n));
    }
    return Finished(hash);
}

bool GameDigests::Insert(std::uint64_t digest) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = digest & mask;; at = (at + 1) & mask) {
        if (slots_[at] == digest) return false;
        if (slots_[at] == 0) {
            slots_[at] = digest;
            ++used_;
            return true;
        }
    }
}

void GameDigests::Grow() {
    std::vector<std::uint64_t> old(slots_.empty() ? 512 : slots_.size() * 2, 0);
    old.swap(slots_);
    used_ = 0;
    for (const std::uint64_t digest : old)
        if (digest != 0) Insert(digest);
}

} // namespace kalmora_db
