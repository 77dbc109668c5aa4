// Opens a text file for the viewer. Names inside the program are code page
// 437; the file system sees them in UTF-8. Which file a name means and which
// files open at all are the rules of files/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "files/file_descriptor.h"
#include "viewer/text_reader.h"

namespace viewer {

// An open text file; empty when the file could not be opened.
class TextFile {
  public:
    TextFile() = default;
    explicit TextFile(files::FileDescriptor fd) : fd_(std::move(fd)) {}

    bool IsOpen() const { return fd_.Valid(); }
    explicit operator bool() const { return IsOpen(); }

    // Reads the next bytes into the buffer; 0 at the end of the file. A read
    // error ends the file: it returns 0 from then on.
    std::size_t Read(std::span<std::uint8_t> buffer);
    // A source for TextLineReader; the file must outlive the reader.
    ByteSource Source() {
        return [this](std::span<std::uint8_t> buffer) { return Read(buffer); };
    }

  private:
    files::FileDescriptor fd_;
    bool ended_ = false;
};

// Opens the file by its code page 437 name, looked up in the current
// directory and, where that has no file of the name at all, among the
// texts shipped with the program (files/shipped_data.h).
TextFile OpenTextFile(const std::string& cp437Name);
// The same with the folder of the shipped texts given; empty: none.
TextFile OpenTextFile(const std::string& cp437Name, const std::filesystem::path& shippedFolder);

} // namespace viewer
