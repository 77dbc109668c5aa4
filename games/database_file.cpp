#include "games/database_file.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "base/memory_budget.h"
#include "files/file_descriptor.h"
#include "files/safe_file.h"

namespace games {
namespace {

// Records read or written at a time: small enough for the stack, large
// enough that a full list takes a few hundred system calls.
constexpr std::size_t kChunkRecords = 64;
using Chunk = std::array<std::uint8_t, kChunkRecords * kGameRecordSize>;

std::string Quoted(std::string_view name) {
    return "Datei " + std::string(name);
}

} // namespace

DatabaseProblem ReadGameRecords(const files::FileDescriptor& fd,
                                const std::function<bool(const TGameRecord&)>& take) {
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) return DatabaseProblem::CannotOpen;
    // What the size already tells, before a single record is made.
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size % kGameRecordSize != 0) return DatabaseProblem::BadLength;
    if (size / kGameRecordSize > kMaxGames) return DatabaseProblem::TooManyGames;

    Chunk chunk;
    std::size_t have = 0;
    std::size_t count = 0;
    for (;;) {
        const std::optional<std::size_t> n =
            files::ReadSome(fd.Get(), std::span(chunk).subspan(have));
        if (!n) return DatabaseProblem::ReadFailed;
        have += *n;
        const std::size_t whole = have / kGameRecordSize;
        for (std::size_t i = 0; i < whole; ++i) {
            if (++count > kMaxGames) return DatabaseProblem::TooManyGames;
            TGameRecord record = DecodeGameRecord(std::span<const std::uint8_t>(chunk)
                                                      .subspan(i * kGameRecordSize)
                                                      .first<kGameRecordSize>());
            record.Number = static_cast<std::int16_t>(count);
            if (!take(record)) return DatabaseProblem::NoMemory;
        }
        // A partial record moves to the front for the next read.
        const std::size_t rest = have - whole * kGameRecordSize;
        std::memmove(chunk.data(), chunk.data() + whole * kGameRecordSize, rest);
        have = rest;
        if (*n == 0) break;
    }
    // The file grew or shrank while it was read: someone writes it in place.
    if (have != 0 || count != size / kGameRecordSize) return DatabaseProblem::ReadFailed;
    return DatabaseProblem::None;
}

DatabaseProblem ReadGameRecords(const std::filesystem::path& path,
                                const std::function<bool(const TGameRecord&)>& take) {
    return ReadGameRecords(files::OpenRegularFile(path), take);
}

namespace {

// Gathers record images into a buffer and writes each full one. The buffer
// holds 1,024 records (221 KB) where memory allows: a full list goes out in
// 32 writes, which the disk takes about as fast as one; else a chunk of 64.
class ChunkWriter {
  public:
    static constexpr std::size_t kLargeRecords = 1024;

    explicit ChunkWriter(files::FileSink& sink)
        : sink_(sink), large_(new (std::nothrow) std::uint8_t[kLargeRecords * kGameRecordSize]),
          buffer_(large_ ? std::span<std::uint8_t>(large_.get(), kLargeRecords * kGameRecordSize)
                         : std::span<std::uint8_t>(small_)) {}
    bool Add(const TGameRecord& record) {
        TGameRecord numbered = record;
        numbered.Number = static_cast<std::int16_t>(++count_);
        const auto image = EncodeGameRecord(numbered);
        std::memcpy(buffer_.data() + used_, image.data(), image.size());
        used_ += image.size();
        return used_ < buffer_.size() || Flush();
    }
    bool Flush() {
        const bool ok = used_ == 0 || sink_.Write(buffer_.first(used_));
        used_ = 0;
        return ok;
    }

  private:
    files::FileSink& sink_;
    std::unique_ptr<std::uint8_t[]> large_;
    Chunk small_;
    std::span<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    std::size_t count_ = 0;
};

} // namespace

std::vector<std::uint8_t> EncodeDatabase(std::span<const TGameRecord> records) {
    std::vector<std::uint8_t> out;
    out.reserve(records.size() * kGameRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        TGameRecord numbered = records[i];
        numbered.Number = static_cast<std::int16_t>(i + 1);
        const auto image = EncodeGameRecord(numbered);
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

DatabaseRead ReadDatabaseFile(const files::FileDescriptor& fd) {
    DatabaseRead out;
    out.problem = ReadGameRecords(fd, [&out](const TGameRecord& record) {
        out.records.push_back(record);
        return true;
    });
    if (out.problem != DatabaseProblem::None) out.records = {};
    return out;
}

DatabaseRead ReadDatabaseFile(const std::filesystem::path& path) {
    return ReadDatabaseFile(files::OpenRegularFile(path));
}

DatabaseProblem LoadGameList(const std::filesystem::path& path, GameList& into) {
    return ReadGameRecords(path, [&into](const TGameRecord& record) {
        if (base::MemoryBudget::LowMemory() || into.Full()) return false;
        into.AppendGame(record);
        return true;
    });
}

files::ReplaceOutcome SaveGameList(const std::filesystem::path& path, const GameList& games) {
    return files::ReplaceFileSafely(
        path,
        [&games](files::FileSink& sink) {
            ChunkWriter writer(sink);
            for (const TGameRecord* record = games.Head(); record; record = record->Next)
                if (!writer.Add(*record)) return false;
            return writer.Flush();
        },
        games.Count() * kGameRecordSize);
}

std::string DatabaseProblemText(DatabaseProblem problem, std::string_view name) {
    switch (problem) {
    case DatabaseProblem::BadLength:
        return Quoted(name) + ": L\x84nge ist kein Vielfaches von " +
               std::to_string(kGameRecordSize) + " Bytes.";
    case DatabaseProblem::TooManyGames:
        return Quoted(name) + ": mehr als " + std::to_string(kMaxGames) + " Partien.";
    case DatabaseProblem::ReadFailed:
        return Quoted(name) + " konnte nicht gelesen werden.";
    case DatabaseProblem::None:
    case DatabaseProblem::CannotOpen:
    case DatabaseProblem::NoMemory:
        break;
    }
    return {};
}

} // namespace games
