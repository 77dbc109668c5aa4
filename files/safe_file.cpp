#include "files/safe_file.h"

#include "files/file_attributes.h"
#include "files/folder_names.h"
#include "files/in_place_write.h"
#include "files/signal_guards.h"
#include "files/write_place.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr std::string_view kTemporaryMark = ".ksave-";
constexpr std::size_t kNameMax = NAME_MAX;
constexpr std::size_t kRandomPart = 6; // the letters that make a temporary name new
constexpr mode_t kModeBits = 07777;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kTemporaryMode = 0600;

// The temporary file of the save under way, for the signal handler: its
// folder's descriptor and its name there.
char PendingTemporary[NAME_MAX + 1];
volatile std::sig_atomic_t PendingFolder = -1;
volatile std::sig_atomic_t TemporaryPending = 0;
struct sigaction PreviousActions[kEndingSignals.size()];
bool PreviousInstalled[kEndingSignals.size()];

void RemovePendingTemporary() {
    if (TemporaryPending) ::unlinkat(PendingFolder, PendingTemporary, 0);
    TemporaryPending = 0;
}

void RemoveTemporaryAndGoOn(int sig, siginfo_t* info, void* context) {
    RemovePendingTemporary();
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

// Six letters for a temporary name, different at every call.
std::string RandomPart() {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
        static std::uint64_t counter = 0;
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter ^
               static_cast<std::uint64_t>(::time(nullptr));
    }
    std::string part;
    for (std::size_t i = 0; i < kRandomPart; ++i) {
        part.push_back(kLetters[bits % kLetters.size()]);
        bits /= kLetters.size();
    }
    return part;
}

// While it lives, an ending signal removes the temporary file first; a
// temporary file still tracked when it ends (a failed save, an exception)
// is removed.
class TemporaryFileGuard {
  public:
    explicit TemporaryFileGuard(int folder) : folder_(folder) {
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
        RemovePendingTemporary();
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            if (PreviousInstalled[i]) ::sigaction(kEndingSignals[i], &PreviousActions[i], nullptr);
    }

    // Creates a new file in the folder under the name, its last six
    // letters chosen anew until the name is free; no signal can come
    // between its creation and its tracking.
    FileDescriptor Create(std::string& name) {
        constexpr int kTries = 100;
        for (int i = 0; i < kTries; ++i) {
            name.replace(name.size() - kRandomPart, kRandomPart, RandomPart());
            EndingSignalsHeld held;
            FileDescriptor fd(::openat(folder_, name.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       kTemporaryMode));
            if (fd.Valid() && name.size() <= NAME_MAX) {
                std::memcpy(PendingTemporary, name.c_str(), name.size() + 1);
                PendingFolder = folder_;
                TemporaryPending = 1;
            }
            if (fd.Valid() || errno != EEXIST) return fd;
        }
        return {};
    }
    // The file has its final name now.
    void Keep() { TemporaryPending = 0; }

  private:
    int folder_;
};

// FNV-1a, 64 bits.
constexpr std::uint64_t kHashOffset = 1469598103934665603ULL;
constexpr std::uint64_t kHashPrime = 1099511628211ULL;
constexpr std::size_t kHashDigits = 16;
// Larger than any process number.
constexpr long kMostProcessId = 100'000'000;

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

// Removes what killed saves of this file left in its folder.
void RemoveStaleTemporaries(int folder, std::string_view fileName) {
    FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.Valid()) return; // a folder that may not be read keeps them
    ForEachNameIn(listing.Get(), [&](const char* name) {
        long pid = 0;
        if (!IsTemporaryOf(name, fileName, pid)) return;
        // A save that still runs keeps its file.
        if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            return;
        ::unlinkat(folder, name, 0);
    });
}

ReplaceOutcome Failed(FileReplace result, int error, bool existed) {
    return {result, error, existed};
}

bool Writable(int folder, const char* name) {
    return ::faccessat(folder, name, W_OK, AT_EACCESS) == 0;
}

// A rename would lose what the file is: its other names, or it may not be
// replaced at all (a folder that may not be written, a sticky folder and
// someone else's file).
bool NeedsWriteInPlace(const struct stat& file, int folder) {
    if (file.st_nlink > 1) return true;
    struct stat dir {};
    if (::fstat(folder, &dir) != 0) return false;
    if (!Writable(folder, ".")) return true;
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

// Gives the new file the old one's owner, group and extended attributes
// (its access list among them); the mode follows. False where any of them
// cannot be given.
bool TakeOver(int folder, const char* name, const struct stat& old, int temporary) {
    if (::fchown(temporary, old.st_uid, old.st_gid) != 0) return false;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor file(::openat(folder, name, O_RDONLY | kFlags));
    // A file the saver may write but not read.
    if (!file.Valid()) file = FileDescriptor(::openat(folder, name, O_WRONLY | kFlags));
    struct stat now {};
    return file.Valid() && ::fstat(file.Get(), &now) == 0 && now.st_ino == old.st_ino &&
           now.st_dev == old.st_dev && CopyAttributes(file.Get(), temporary);
}

void SyncFolder(int folder) {
    FileDescriptor dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) ::fsync(dir.Get()); // some file systems cannot; the rename stands
}

} // namespace

bool FileSink::Write(std::span<const std::uint8_t> bytes) {
    if (error_ != 0) return false;
    if (WriteAll(fd_, bytes)) {
        written_ += bytes.size();
        return true;
    }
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

ReplaceOutcome ReplaceFileSafely(const std::filesystem::path& path, const ContentWriter& write,
                                 std::optional<std::uint64_t> length) {
    int found = 0;
    const WritePlace place = FindWritePlace(path, found);
    if (!place.folder.Valid()) return Failed(FileReplace::CannotCreate, found, false);
    const int folder = place.folder.Get();
    const char* fileName = place.name.c_str();
    if (place.kernelLink) return Failed(FileReplace::CannotCreate, kNotRegularFile, true);
    struct stat old {};
    const bool exists = ::fstatat(folder, fileName, &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return Failed(FileReplace::CannotCreate, errno, false);
    // A link put there after the walk is never followed.
    if (exists && S_ISLNK(old.st_mode))
        return Failed(FileReplace::CannotCreate, kLinkRefused, true);
    if (exists && !S_ISREG(old.st_mode))
        return Failed(FileReplace::CannotCreate, kNotRegularFile, true);
    // Replacing may do no more than writing the file in place could.
    if (exists && !Writable(folder, fileName))
        return Failed(FileReplace::CannotCreate, errno, true);
    if (place.name.size() > kNameMax)
        return Failed(FileReplace::CannotCreate, ENAMETOOLONG, exists);
    if (exists && NeedsWriteInPlace(old, folder))
        return WriteInPlace(folder, place.name, write, length);

    RemoveStaleTemporaries(folder, place.name);
    std::string temporary = TemporaryName(place.name, ::getpid());
    TemporaryFileGuard guard(folder);
    FileDescriptor fd = guard.Create(temporary);
    if (!fd.Valid()) {
        const int error = errno;
        // A folder that refuses new files may still hold a writable file.
        if (exists && (error == EACCES || error == EPERM))
            return WriteInPlace(folder, place.name, write, length);
        return Failed(FileReplace::CannotCreate, error, exists);
    }

    mode_t mode = old.st_mode & kModeBits;
    if (exists && !TakeOver(folder, fileName, old, fd.Get())) {
        // The new file could not be what the old one is: in place.
        fd.Close();
        ::unlinkat(folder, temporary.c_str(), 0);
        guard.Keep();
        return WriteInPlace(folder, place.name, write, length);
    }
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = kNewFileMode & ~mask;
    }
    const bool modeSet = ::fchmod(fd.Get(), mode) == 0;
    auto [written, error] = WriteSyncClose(fd, write, modeSet ? 0 : errno);
    if (written && ::renameat(folder, temporary.c_str(), folder, fileName) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlinkat(folder, temporary.c_str(), 0);
        guard.Keep();
        // A sticky folder refuses to replace someone else's file: in place.
        if (exists && (error == EPERM || error == EACCES))
            return WriteInPlace(folder, place.name, write, length);
        return Failed(FileReplace::WriteFailed, error ? error : EIO, exists);
    }
    guard.Keep();
    SyncFolder(folder);
    return {FileReplace::Replaced, 0, exists};
}

FileReplace ReplaceFileSafely(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, int* error) {
    const ReplaceOutcome outcome = ReplaceFileSafely(
        path, [bytes](FileSink& sink) { return sink.Write(bytes); }, bytes.size());
    if (error) *error = outcome.error;
    return outcome.result;
}

} // namespace files
