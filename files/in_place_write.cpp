#include "files/in_place_write.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/signal_guards.h"

namespace files {
namespace {

// Bytes moved at a time when new contents move to the front.
constexpr std::size_t kMoveChunk = std::size_t{16} * 1024;

// How a write in place ended: whether the old contents still stand.
struct Step {
    int error = 0;
    bool oldStands = true;
};

Step Fail(int error, bool oldStands) {
    return {error ? error : EIO, oldStands};
}

std::uint64_t FileSizeLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::uint64_t>::max();
    return limit.rlim_cur;
}

// Space for `length` bytes from the start, every byte of the old contents
// left as it is.
Step Reserve(int fd, off_t oldSize, off_t length) {
    const off_t need = std::max(oldSize, length);
    if (need == 0) return {};
    int rc = 0;
    do {
        rc = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, need);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return {};
    if (errno != EOPNOTSUPP) return Fail(errno, true);
    // Without fallocate the C library lengthens the file by writing zero
    // bytes; only what lies past the old contents is asked of it.
    if (length <= oldSize) return {};
    rc = ::posix_fallocate(fd, oldSize, length - oldSize);
    if (rc == 0) return {};
    return Fail(rc, ::ftruncate(fd, oldSize) == 0);
}

// The new contents over the old, into space reserved for them.
Step Overwrite(int fd, off_t oldSize, std::uint64_t length, const ContentWriter& write) {
    if (length > FileSizeLimit() ||
        length > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return Fail(EFBIG, true);
    if (const Step reserved = Reserve(fd, oldSize, static_cast<off_t>(length)); reserved.error)
        return reserved;
    FileSink sink(fd);
    if (!write(sink)) return Fail(sink.Error(), false);
    if (::ftruncate(fd, static_cast<off_t>(sink.Written())) != 0) return Fail(errno, false);
    return {0, true};
}

bool ReadWholeAt(int fd, std::uint8_t* into, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, into, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

bool WriteWholeAt(int fd, const std::uint8_t* from, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, from, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        from += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

// New contents of a length not known beforehand: written behind the old
// ones, which stand until all of it is on disk, then moved to the front.
Step WriteBehindAndMove(int fd, off_t oldSize, const ContentWriter& write) {
    if (::lseek(fd, oldSize, SEEK_SET) != oldSize) return Fail(errno, true);
    FileSink sink(fd);
    if (!write(sink)) {
        const int error = sink.Error();
        return Fail(error, ::ftruncate(fd, oldSize) == 0);
    }
    const auto length = static_cast<off_t>(sink.Written());
    std::array<std::uint8_t, kMoveChunk> chunk;
    for (off_t done = 0; done < length;) {
        const auto size = static_cast<std::size_t>(
            std::min<off_t>(length - done, static_cast<off_t>(chunk.size())));
        if (!ReadWholeAt(fd, chunk.data(), size, oldSize + done) ||
            !WriteWholeAt(fd, chunk.data(), size, done))
            return Fail(errno, false);
        done += static_cast<off_t>(size);
    }
    if (::ftruncate(fd, length) != 0) return Fail(errno, false);
    return {0, true};
}

} // namespace

ReplaceOutcome WriteInPlace(int folder, const std::string& name, const ContentWriter& write,
                            std::optional<std::uint64_t> length) {
    // Declared first, so the file is closed before a held signal acts.
    const EndingSignalsHeld held;
    constexpr int kFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    // Moving new contents to the front reads them back; a file the saver
    // may only write is reserved for instead, which needs the length.
    FileDescriptor fd(::openat(folder, name.c_str(), O_RDWR | kFlags));
    if (!fd.Valid() && errno == EACCES && length)
        fd = FileDescriptor(::openat(folder, name.c_str(), O_WRONLY | kFlags));
    // A link put there after the walk is never followed.
    if (!fd.Valid())
        return {FileReplace::CannotCreate, errno == ELOOP ? kLinkRefused : errno, true};
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {FileReplace::CannotCreate, kNotRegularFile, true};
    Step step;
    {
        const IgnoreFileSizeSignal sizeSignal;
        step = length ? Overwrite(fd.Get(), st.st_size, *length, write)
                      : WriteBehindAndMove(fd.Get(), st.st_size, write);
        if (step.error == 0 && ::fsync(fd.Get()) != 0) step = Fail(errno, false);
    }
    if (!fd.Close() && step.error == 0) step = Fail(errno, false);
    if (step.error == 0) return {FileReplace::Replaced, 0, true};
    return {step.oldStands ? FileReplace::WriteFailed : FileReplace::InPlaceFailed, step.error,
            true};
}

} // namespace files
