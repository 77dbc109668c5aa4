// Files written so that a failure costs the old contents only where nothing
// else can be done. Normally a temporary file beside the target is written,
// flushed and renamed over it, and the folder is flushed. Where a rename
// cannot keep what the file is (a folder that may not be written, a file
// with other hard links, another user's file in a sticky folder), the file
// is written in place instead, in space reserved first and with the ending
// signals held (in_place_write.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "files/file_descriptor.h"

namespace files {

enum class FileReplace : std::uint8_t {
    Replaced,
    CannotCreate,  // nothing was touched
    WriteFailed,   // the old file is as it was
    InPlaceFailed, // written in place and failed: the old contents may be lost
};

struct ReplaceOutcome {
    FileReplace result = FileReplace::Replaced;
    int error = 0;        // errno of the failure, kNotRegularFile or kLinkRefused
    bool existed = false; // the file was there before
};

// Where the contents go, piece by piece; false once a write failed.
class FileSink {
  public:
    explicit FileSink(int fd) : fd_(fd) {}
    bool Write(std::span<const std::uint8_t> bytes);
    int Error() const { return error_; }
    std::uint64_t Written() const { return written_; }

  private:
    int fd_;
    int error_ = 0;
    std::uint64_t written_ = 0;
};
// Writes the whole contents into the sink; false to give up.
using ContentWriter = std::function<bool(FileSink&)>;

// Replaces the file's contents, or creates it. A symbolic link keeps
// pointing where it did (its target is replaced) where the kernel's rule
// lets it be followed (write_place.h; kLinkRefused otherwise), a loop of
// them is refused;
// a replaced file keeps its permissions and, where the saver may set them,
// its owner and group; a new one gets the usual permissions. Writing past a
// file-size limit fails instead of ending the program. The temporary file
// is removed when the save is ended by a signal from outside (SIGTERM,
// SIGHUP, SIGINT, ... kEndingSignals), and one left behind by an earlier
// save of the same file that was killed is removed by the next.
// `length` is the number of bytes `write` writes, where it is known before:
// a file written in place then gets that space before its old contents go.
ReplaceOutcome ReplaceFileSafely(const std::filesystem::path& path, const ContentWriter& write,
                                 std::optional<std::uint64_t> length = std::nullopt);
// The same for contents at hand; `error` receives the errno of a failure.
FileReplace ReplaceFileSafely(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, int* error = nullptr);

// The temporary name used for a file name: hidden, recognisable as this
// file's (so a later save finds it) and never longer than a name may be.
std::string TemporaryName(std::string_view fileName, long processId);
// Whether a name is a temporary file of a save of this file name, and by
// which process.
bool IsTemporaryOf(std::string_view candidate, std::string_view fileName, long& processId);

} // namespace files
