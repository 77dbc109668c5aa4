#include "games/database_file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "games/game_list.h"

namespace games {
namespace {

// Closes a descriptor whichever way a function ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // False when the close itself reports an error (a delayed write error).
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

  private:
    int fd_;
};

// Writing past a file-size limit must fail with EFBIG, not end the program.
class IgnoreFileSizeSignal {
  public:
    IgnoreFileSizeSignal() { old_ = std::signal(SIGXFSZ, SIG_IGN); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;
    ~IgnoreFileSizeSignal() {
        if (old_ != SIG_ERR) std::signal(SIGXFSZ, old_);
    }

  private:
    void (*old_)(int);
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Follows symbolic links to the file that a save really replaces.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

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
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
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
        const ssize_t n = ::read(fd.Get(), bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed.problem = DatabaseProblem::ReadFailed;
            return failed;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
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
    const std::filesystem::path target = FinalTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Saving may do no more than writing the file in place could.
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return DatabaseWrite::CannotCreate;
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid()) return DatabaseWrite::CannotCreate;

    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const std::vector<std::uint8_t> bytes = EncodeDatabase(records);
    bool written;
    {
        IgnoreFileSizeSignal guard;
        written =
            ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    }
    written = fd.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return DatabaseWrite::WriteFailed;
    }
    return DatabaseWrite::Written;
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
