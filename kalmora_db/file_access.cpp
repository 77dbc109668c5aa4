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

} // namespace kalmora_db
