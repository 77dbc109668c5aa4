#include "files/safe_file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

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

// Follows symbolic links to the file that is really replaced.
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

FileReplace Fail(FileReplace result, int* error) {
    if (error) *error = errno;
    return result;
}

} // namespace

FileReplace ReplaceFileSafely(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, int* error) {
    const std::filesystem::path target = FinalTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Replacing may do no more than writing the file in place could.
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EISDIR;
        return Fail(FileReplace::CannotCreate, error);
    }
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return Fail(FileReplace::CannotCreate, error);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid()) return Fail(FileReplace::CannotCreate, error);

    mode_t mode = old.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool written;
    {
        IgnoreFileSizeSignal guard;
        written =
            ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    }
    int saved = errno;
    if (!fd.Close() && written) {
        written = false;
        saved = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        saved = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        errno = saved;
        return Fail(FileReplace::WriteFailed, error);
    }
    return FileReplace::Replaced;
}

} // namespace files
