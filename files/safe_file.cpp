#include "files/safe_file.h"

#include "files/folder_names.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr std::string_view kTemporaryMark = ".ksave-";
constexpr std::size_t kNameMax = NAME_MAX;
constexpr std::size_t kRandomPart = 6; // mkostemp's XXXXXX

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

// The temporary file of the save under way, for the signal handler.
constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
char PendingTemporary[PATH_MAX + 1];
volatile std::sig_atomic_t TemporaryPending = 0;
struct sigaction PreviousActions[kEndingSignals.size()];
bool PreviousInstalled[kEndingSignals.size()];

void RemoveTemporaryAndGoOn(int sig, siginfo_t* info, void* context) {
    if (TemporaryPending) ::unlink(PendingTemporary);
    TemporaryPending = 0;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] != sig) continue;
        const struct sigaction& old = PreviousActions[i];
        if (old.sa_flags & SA_SIGINFO) {
            old.sa_sigaction(sig, info, context);
        } else if (old.sa_handler == SIG_DFL) {
            // Ends the process as the signal would have once the handler returns.
            ::sigaction(sig, &old, nullptr);
            ::raise(sig);
        } else if (old.sa_handler != SIG_IGN) {
            old.sa_handler(sig);
        }
    }
}

// Keeps the ending signals away while the handler's name is changed.
class EndingSignalsBlocked {
  public:
    EndingSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int sig : kEndingSignals)
            sigaddset(&set, sig);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
    ~EndingSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

  private:
    sigset_t old_;
};

// While it lives, an ending signal removes the temporary file first; a
// temporary file still tracked when it ends (a failed save, an exception)
// is removed.
class TemporaryFileGuard {
  public:
    TemporaryFileGuard() {
        TemporaryPending = 0;
        struct sigaction action {};
        action.sa_sigaction = RemoveTemporaryAndGoOn;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction old {};
            PreviousInstalled[i] = false;
            if (::sigaction(kEndingSignals[i], nullptr, &old) != 0) continue;
            if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
            PreviousActions[i] = old;
            PreviousInstalled[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    ~TemporaryFileGuard() {
        if (TemporaryPending) ::unlink(PendingTemporary);
        TemporaryPending = 0;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            if (PreviousInstalled[i]) ::sigaction(kEndingSignals[i], &PreviousActions[i], nullptr);
    }

    // Creates the temporary file from its mkostemp pattern; no signal can
    // come between its creation and its tracking.
    FileDescriptor Create(std::string& pattern) {
        EndingSignalsBlocked blocked;
        FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
        if (fd.Valid() && pattern.size() <= PATH_MAX) {
            std::memcpy(PendingTemporary, pattern.c_str(), pattern.size() + 1);
            TemporaryPending = 1;
        }
        return fd;
    }
    // The file has its final name now.
    void Keep() { TemporaryPending = 0; }
};

// FNV-1a, 64 bits.
constexpr std::uint64_t kHashOffset = 1469598103934665603ULL;
constexpr std::uint64_t kHashPrime = 1099511628211ULL;
constexpr std::size_t kHashDigits = 16;
// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMostLinks = 40;
// Larger than any process number.
constexpr long kMostProcessId = 100'000'000;
constexpr mode_t kModeBits = 07777;
constexpr mode_t kNewFileMode = 0666;

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t h = kHashOffset;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= kHashPrime;
    }
    return h;
}

// The part of the temporary name that names the file: a cut of the name
// and a hash of all of it.
std::string TemporaryStem(std::string_view fileName) {
    char hash[kHashDigits + 1];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(NameHash(fileName)));
    // "." stem mark hash "-" pid "-" XXXXXX within NAME_MAX.
    constexpr std::size_t kPidDigits = 20;
    constexpr std::size_t kFixed =
        1 + kTemporaryMark.size() + kHashDigits + 1 + kPidDigits + 1 + kRandomPart;
    std::string stem = ".";
    stem.append(fileName.substr(0, kNameMax - kFixed));
    stem.append(kTemporaryMark);
    stem.append(hash);
    stem.push_back('-');
    return stem;
}

// Follows symbolic links to the file that is really replaced; false for a
// loop (or a chain too long to be anything else).
bool FinalTarget(const std::filesystem::path& path, std::filesystem::path& target) {
    target = path;
    std::error_code ec;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        if (!std::filesystem::is_symlink(target, ec)) return true;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) return true;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return false;
}

// Removes what killed saves of this file left in its folder.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view fileName) {
    ForEachNameIn(folder.string(), [&](const char* name) {
        long pid = 0;
        if (!IsTemporaryOf(name, fileName, pid)) return;
        // A save that still runs keeps its file.
        if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            return;
        ::unlink((folder / name).c_str());
    });
}

ReplaceOutcome Failed(FileReplace result, int error, bool existed) {
    return {result, error, existed};
}

bool Writable(const std::filesystem::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A rename would lose what the file is: its other names, or it may not be
// replaced at all (a folder that may not be written, a sticky folder and
// someone else's file).
bool NeedsWriteInPlace(const struct stat& file, const std::filesystem::path& folder) {
    if (file.st_nlink > 1) return true;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    if (!Writable(folder)) return true;
    const uid_t me = ::geteuid();
    return (dir.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && dir.st_uid != me;
}

// After a first step on the descriptor that failed with firstError (0 when
// it worked): the contents written, flushed to disk and the descriptor
// closed. Whether all of it worked, and the errno of the first failure.
struct WriteResult {
    bool written = true;
    int error = 0;
};
WriteResult WriteSyncClose(FileDescriptor& fd, const ContentWriter& write, int firstError) {
    FileSink sink(fd.Get());
    WriteResult result{firstError == 0, firstError};
    {
        IgnoreFileSizeSignal guard;
        if (result.written && !write(sink)) result = {false, sink.Error()};
        if (result.written && ::fsync(fd.Get()) != 0) result = {false, errno};
    }
    if (!fd.Close() && result.written) result = {false, errno};
    return result;
}

ReplaceOutcome WriteInPlace(const std::filesystem::path& target, const ContentWriter& write) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return Failed(FileReplace::CannotCreate, errno, true);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Failed(FileReplace::CannotCreate, kNotRegularFile, true);
    const bool truncated = ::ftruncate(fd.Get(), 0) == 0;
    auto [written, error] = WriteSyncClose(fd, write, truncated ? 0 : errno);
    if (!written) return Failed(FileReplace::InPlaceFailed, error ? error : EIO, true);
    return {};
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) ::fsync(dir.Get()); // some file systems cannot; the rename stands
}

} // namespace

bool FileSink::Write(std::span<const std::uint8_t> bytes) {
    if (error_ != 0) return false;
    if (WriteAll(fd_, bytes)) return true;
    error_ = errno ? errno : EIO;
    return false;
}

std::string TemporaryName(std::string_view fileName, long processId) {
    return TemporaryStem(fileName) + std::to_string(processId) + "-" +
           std::string(kRandomPart, 'X');
}

bool IsTemporaryOf(std::string_view candidate, std::string_view fileName, long& processId) {
    const std::string stem = TemporaryStem(fileName);
    if (!candidate.starts_with(stem)) return false;
    std::string_view rest = candidate.substr(stem.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != kRandomPart)
        return false;
    processId = 0;
    for (const char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || processId > kMostProcessId) return false;
        processId = processId * 10 + (c - '0');
    }
    return true;
}

ReplaceOutcome ReplaceFileSafely(const std::filesystem::path& path, const ContentWriter& write) {
    std::filesystem::path target;
    if (!FinalTarget(path, target)) return Failed(FileReplace::CannotCreate, ELOOP, false);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Failed(FileReplace::CannotCreate, errno, false);
    if (exists && !S_ISREG(old.st_mode))
        return Failed(FileReplace::CannotCreate, kNotRegularFile, true);
    // Replacing may do no more than writing the file in place could.
    if (exists && !Writable(target)) return Failed(FileReplace::CannotCreate, errno, true);
    const std::string fileName = target.filename().string();
    if (fileName.size() > kNameMax) return Failed(FileReplace::CannotCreate, ENAMETOOLONG, exists);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (exists && NeedsWriteInPlace(old, folder)) return WriteInPlace(target, write);

    RemoveStaleTemporaries(folder, fileName);
    std::string temporary = (folder / TemporaryName(fileName, ::getpid())).string();
    TemporaryFileGuard guard;
    FileDescriptor fd = guard.Create(temporary);
    if (!fd.Valid()) {
        const int error = errno;
        // A folder that refuses new files may still hold a writable file.
        if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(target, write);
        return Failed(FileReplace::CannotCreate, error, exists);
    }

    mode_t mode = old.st_mode & kModeBits;
    if (exists) {
        // Owner and group where permitted; the group alone where only that is.
        if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd.Get(), static_cast<uid_t>(-1), old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = kNewFileMode & ~mask;
    }
    const bool modeSet = ::fchmod(fd.Get(), mode) == 0;
    auto [written, error] = WriteSyncClose(fd, write, modeSet ? 0 : errno);
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        guard.Keep();
        // A sticky folder refuses to replace someone else's file: in place.
        if (exists && (error == EPERM || error == EACCES)) return WriteInPlace(target, write);
        return Failed(FileReplace::WriteFailed, error ? error : EIO, exists);
    }
    guard.Keep();
    SyncFolder(folder);
    return {FileReplace::Replaced, 0, exists};
}

FileReplace ReplaceFileSafely(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, int* error) {
    const ReplaceOutcome outcome =
        ReplaceFileSafely(path, [bytes](FileSink& sink) { return sink.Write(bytes); });
    if (error) *error = outcome.error;
    return outcome.result;
}

} // namespace files
