#include "kalmora_db/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "games/safe_file.h"
#include "ui/core/cp437.h"

namespace kalmora_db {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool Lower(char a, char b) {
    const auto low = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return low(a) == low(b);
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    games::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return bytes;
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    games::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = games::WriteAll(fd.Get(), Bytes(bytes));
    const int saved = errno;
    if (!fd.Close() || !written) {
        error = std::strerror(written ? errno : saved);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    int failure = 0;
    if (games::ReplaceFileSafely(path, Bytes(bytes), &failure) == games::FileReplace::Replaced)
        return true;
    error = std::strerror(failure);
    return false;
}

std::optional<std::filesystem::path> FindGameFile(const std::filesystem::path& dir,
                                                  std::string_view cp437_name) {
    const std::string name = ui::cp437::ToUtf8(cp437_name);
    const std::filesystem::path exact = dir / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    if (name.find('/') != std::string::npos) return std::nullopt;
    std::vector<std::filesystem::path> found;
    std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (std::equal(entry.begin(), entry.end(), name.begin(), name.end(), Lower) &&
            it->is_regular_file(ec))
            found.push_back(it->path());
    }
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end());
    return found.front();
}

} // namespace kalmora_db
