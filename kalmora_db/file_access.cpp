#include "kalmora_db/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/cp437.h"
#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "files/write_place.h"

namespace kalmora_db {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    int failure = 0;
    const files::FileDescriptor fd = files::OpenRegularFile(path, &failure);
    if (!fd.Valid()) {
        error = files::ErrorText(failure);
        return std::nullopt;
    }
    std::string bytes;
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const std::optional<std::size_t> n = files::ReadSome(fd.Get(), buffer);
        if (!n) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (*n == 0) break;
        bytes.append(reinterpret_cast<const char*>(buffer.data()), *n);
    }
    return bytes;
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    int failure = 0;
    if (files::CreateNewFile(path, Bytes(bytes), &failure)) return true;
    error = files::ErrorText(failure);
    return false;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    int failure = 0;
    if (files::ReplaceFileSafely(path, Bytes(bytes), &failure) == files::FileReplace::Replaced)
        return true;
    error = files::ErrorText(failure);
    return false;
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

std::optional<std::filesystem::path> FindGameFile(const std::filesystem::path& dir,
                                                  std::string_view cp437Name) {
    if (!IsPlainFileName(cp437Name)) return std::nullopt;
    const std::filesystem::path found = files::FindFile(dir, base::cp437::ToUtf8(cp437Name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(found, ec)) return std::nullopt;
    return found;
}

FileText ReadFileInFolder(const std::filesystem::path& dir, std::string_view cp437Name,
                          std::size_t limit) {
    FileText out;
    const std::string name = base::cp437::ToUtf8(cp437Name);
    out.path = dir / name;
    if (!IsPlainFileName(cp437Name)) {
        out.error = ENOENT;
        return out;
    }
    // O_NONBLOCK keeps a FIFO from blocking the open; a regular file reads
    // the same with it.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    files::FileDescriptor fd(::open(out.path.c_str(), kFlags));
    int failure = fd.Valid() ? 0 : errno;
    if (failure == ENOENT) {
        const std::filesystem::path found = files::FindFile(dir, name);
        if (found != out.path) {
            out.path = found;
            fd = files::FileDescriptor(::open(out.path.c_str(), kFlags));
            failure = fd.Valid() ? 0 : errno;
        }
    }
    struct stat info {};
    if (failure == 0 && ::fstat(fd.Get(), &info) != 0) failure = errno;
    if (failure != 0) {
        out.error = failure;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.error = files::kNotRegularFile;
        return out;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > limit) {
        out.error = EFBIG;
        return out;
    }
    // One byte more than the file has: a read that comes back short has
    // reached the end, so one read takes the whole file.
    std::string text(size + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        const ssize_t n = ::read(fd.Get(), text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = errno;
            return out;
        }
        have += static_cast<std::size_t>(n);
        if (have < text.size()) break;
        if (have > limit) { // it grew while it was read
            out.error = EFBIG;
            return out;
        }
        text.resize(std::min(text.size() * 2, limit + 1));
    }
    text.resize(have);
    out.text = std::move(text);
    return out;
}

} // namespace kalmora_db
