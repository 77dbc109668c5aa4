// Descriptors and the file a name means: the owner that closes a
// descriptor, reads and writes that go on after interruptions, the opening
// of regular files alone (never waiting on a FIFO) and why one failed, in
// words, and the file of a folder that a name typed by a person finds in
// another letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace files {

// Owns a descriptor and closes it whichever way a function ends.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // False when the close itself reports an error (a delayed write error).
    bool Close();

  private:
    int fd_ = -1;
};

// Writes every byte, going on after interruptions; false on an error, with
// errno telling why. Safe in a signal handler.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);
inline bool WriteAll(int fd, std::string_view text) {
    return WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
// Reads what is there, up to the buffer's size, going on after
// interruptions: 0 at the end, nothing on an error (errno tells why).
std::optional<std::size_t> ReadSome(int fd, std::span<std::uint8_t> buffer);

// Why a file could not be opened or written: an errno value, or this for a
// name that exists but is no regular file (a folder, a FIFO, a device, a socket).
inline constexpr int kNotRegularFile = -1;
// ... or this for a symbolic link that is not followed: another user's link
// in a sticky world-writable folder that neither of them owns.
inline constexpr int kLinkRefused = -2;
// The reason in words, for messages.
std::string ErrorText(int error);

// Opens a regular file for reading. Opening never waits for a FIFO's
// writer, and anything but a regular file is refused with kNotRegularFile.
FileDescriptor OpenRegularFile(const std::filesystem::path& path, int* error = nullptr);

// The file a person means by `name` in `folder`: the name itself when it is
// a regular file; otherwise, for a plain name (no '/'), the regular file of
// the folder whose name equals it ignoring ASCII letter case, the first in
// sorted order; otherwise the name itself, which then fails to open.
std::filesystem::path FindFile(const std::filesystem::path& folder, const std::string& name);

} // namespace files
