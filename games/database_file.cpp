#include "games/database_file.h"

#include <sys/stat.h>

#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "games/game_list.h"

namespace games {
namespace {

std::string Quoted(std::string_view name) {
    return "Datei " + std::string(name);
}

} // namespace

DatabaseRead ParseDatabase(std::span<const std::uint8_t> bytes) {
    DatabaseRead out;
    if (bytes.size() % kGameRecordSize != 0) {
        out.problem = DatabaseProblem::BadLength;
        return out;
    }
    const std::size_t count = bytes.size() / kGameRecordSize;
    if (count > kMaxGames) {
        out.problem = DatabaseProblem::TooManyGames;
        return out;
    }
    out.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.records.push_back(
            DecodeGameRecord(bytes.subspan(i * kGameRecordSize).first<kGameRecordSize>()));
        out.records.back().Number = static_cast<std::int16_t>(i + 1);
    }
    return out;
}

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

DatabaseRead ReadDatabaseFile(const std::filesystem::path& path) {
    DatabaseRead failed;
    const files::FileDescriptor fd = files::OpenRegularFile(path);
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) {
        failed.problem = DatabaseProblem::CannotOpen;
        return failed;
    }
    // One record more than the list may hold is enough to tell "too many".
    constexpr std::size_t kMostBytes = (kMaxGames + 1) * kGameRecordSize;
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(
        kMostBytes, st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 1));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() >= kMostBytes) break;
            bytes.resize(std::min(kMostBytes, bytes.size() * 2));
        }
        const std::optional<std::size_t> n =
            files::ReadSome(fd.Get(), std::span(bytes).subspan(have));
        if (!n) {
            failed.problem = DatabaseProblem::ReadFailed;
            return failed;
        }
        if (*n == 0) break;
        have += *n;
    }
    bytes.resize(have);
    if (have >= kMostBytes && have % kGameRecordSize == 0) {
        failed.problem = DatabaseProblem::TooManyGames;
        return failed;
    }
    return ParseDatabase(bytes);
}

DatabaseWrite WriteDatabaseFile(const std::filesystem::path& path,
                                std::span<const TGameRecord> records) {
    switch (files::ReplaceFileSafely(path, EncodeDatabase(records))) {
    case files::FileReplace::Replaced:
        return DatabaseWrite::Written;
    case files::FileReplace::CannotCreate:
        return DatabaseWrite::CannotCreate;
    case files::FileReplace::WriteFailed:
        break;
    }
    return DatabaseWrite::WriteFailed;
}

std::string DatabaseProblemText(DatabaseProblem problem, std::string_view name) {
    switch (problem) {
    case DatabaseProblem::BadLength:
        return Quoted(name) + ": L\x84nge ist kein Vielfaches von 216 Bytes.";
    case DatabaseProblem::TooManyGames:
        return Quoted(name) + ": mehr als 32767 Partien.";
    case DatabaseProblem::ReadFailed:
        return Quoted(name) + " konnte nicht gelesen werden.";
    case DatabaseProblem::None:
    case DatabaseProblem::CannotOpen:
        break;
    }
    return {};
}

std::string DatabaseWriteText(DatabaseWrite result, std::string_view name) {
    if (result != DatabaseWrite::WriteFailed) return {};
    return Quoted(name) + " konnte nicht vollst\x84ndig geschrieben werden; die alte Datei ist "
                          "unver\x84ndert.";
}

} // namespace games
