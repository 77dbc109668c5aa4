#include "files/file_descriptor.h"

#include "files/folder_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace files {
namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void SetError(int* error, int value) {
    if (error) *error = value;
}

} // namespace

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::size_t> ReadSome(int fd, std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::nullopt;
    }
}

std::string ErrorText(int error) {
    if (error == kNotRegularFile) return "not a regular file";
    if (error == kLinkRefused)
        return "another user's symbolic link in a sticky world-writable folder, not followed";
    return std::strerror(error);
}

FileDescriptor OpenRegularFile(const std::filesystem::path& path, int* error) {
    SetError(error, 0);
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer; it is cleared
    // again once the file is known to be regular.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) {
        SetError(error, errno);
        return {};
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        SetError(error, errno);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        SetError(error, kNotRegularFile);
        return {};
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        SetError(error, errno);
        return {};
    }
    return fd;
}

std::filesystem::path FindFile(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path exact = folder / name;
    if (IsRegularFile(exact) || name.find('/') != std::string::npos) return exact;
    std::vector<std::string> found;
    ForEachNameIn(folder.string(), [&](const char* entry) {
        if (EqualIgnoringAsciiCase(entry, name) && IsRegularFile(folder / entry))
            found.emplace_back(entry);
    });
    if (found.empty()) return exact;
    return folder / *std::min_element(found.begin(), found.end());
}

} // namespace files
