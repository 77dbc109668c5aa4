#include "files/write_place.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMostLinks = 40;
constexpr mode_t kNewFileMode = 0666;

// The names still to walk, the next one last.
using Names = std::vector<std::string>;

// Puts the names of `text` in front of those still to walk.
void PushNames(std::string_view text, Names& names) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        parts.emplace_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (!it->empty() || it == parts.rbegin()) names.push_back(*it);
}

FileDescriptor OpenFolder(int at, const char* name) {
    return FileDescriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The kernel's rule for following a link in a sticky world-writable folder.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    constexpr mode_t kOpenSticky = S_ISVTX | S_IWOTH;
    return link.st_uid == ::geteuid() || (folder.st_mode & kOpenSticky) != kOpenSticky ||
           link.st_uid == folder.st_uid;
}

bool ReadLink(int folder, const std::string& name, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(folder, name.c_str(), buffer, sizeof buffer);
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

// /proc's links to open files name a pipe or socket as "pipe:[1234]": no
// path to walk, only the kernel can follow them.
bool IsKernelLink(int folder, const std::string& target) {
    struct statfs fs {};
    return !target.empty() && target.front() != '/' && target.find(':') != std::string::npos &&
           ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

WritePlace Refused(int& error, int why) {
    error = why;
    return {};
}

} // namespace

WritePlace FindWritePlace(const std::filesystem::path& path, int& error) {
    error = 0;
    const std::string& text = path.native();
    if (text.empty()) return Refused(error, ENOENT);
    Names names;
    PushNames(text.front() == '/' ? std::string_view(text).substr(1) : std::string_view(text),
              names);
    FileDescriptor folder = OpenFolder(AT_FDCWD, text.front() == '/' ? "/" : ".");
    int links = 0;
    while (folder.Valid()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        const bool last = names.empty();
        if (name.empty() || name == "." || name == "..") {
            // A path that ends at a folder ("d/", "d/..") names no file.
            if (last) return Refused(error, kNotRegularFile);
            if (name == "..") folder = OpenFolder(folder.Get(), "..");
            continue;
        }
        struct stat info {};
        if (::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last) return {std::move(folder), name};
            return Refused(error, errno);
        }
        if (S_ISLNK(info.st_mode)) {
            struct stat folderInfo {};
            if (++links > kMostLinks) return Refused(error, ELOOP);
            if (::fstat(folder.Get(), &folderInfo) != 0) return Refused(error, errno);
            if (!MayFollow(info, folderInfo)) return Refused(error, kLinkRefused);
            std::string target;
            if (!ReadLink(folder.Get(), name, target)) return Refused(error, errno);
            if (IsKernelLink(folder.Get(), target)) {
                if (!last) return Refused(error, ENOTDIR);
                return {std::move(folder), name, true};
            }
            if (target.empty()) return Refused(error, ENOENT);
            if (target.front() == '/') {
                folder = OpenFolder(AT_FDCWD, "/");
                target.erase(0, 1);
            }
            PushNames(target, names);
            continue;
        }
        if (last) return {std::move(folder), name};
        folder = OpenFolder(folder.Get(), name.c_str());
    }
    return Refused(error, errno);
}

FileDescriptor OpenToWrite(const std::filesystem::path& path, int* error) {
    int failure = 0;
    const WritePlace place = FindWritePlace(path, failure);
    FileDescriptor fd;
    if (place.folder.Valid()) {
        const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (place.kernelLink ? 0 : O_NOFOLLOW);
        fd = FileDescriptor(::openat(place.folder.Get(), place.name.c_str(), flags));
        // A link put there after the walk is never followed.
        failure = fd.Valid() ? 0 : errno == ELOOP ? kLinkRefused : errno;
    }
    if (error) *error = failure;
    return fd;
}

bool CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   int* error) {
    int failure = 0;
    const WritePlace place = FindWritePlace(path, failure);
    bool written = false;
    if (place.folder.Valid() && place.kernelLink) {
        failure = EEXIST;
    } else if (place.folder.Valid()) {
        FileDescriptor fd(::openat(place.folder.Get(), place.name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   kNewFileMode));
        if (!fd.Valid()) {
            failure = errno;
        } else {
            written = WriteAll(fd.Get(), bytes);
            failure = written ? 0 : errno;
            if (!fd.Close() && written) {
                written = false;
                failure = errno;
            }
            if (!written) ::unlinkat(place.folder.Get(), place.name.c_str(), 0);
        }
    }
    if (error) *error = failure;
    return written;
}

} // namespace files
