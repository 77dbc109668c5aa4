// A file in memory with the given bytes, open at its start: what a reader
// of open files is handed in tests and fuzzers, without a folder to write
// it in.
#pragma once

#include <cstdint>
#include <span>
#include <sys/mman.h>
#include <unistd.h>

#include "files/file_descriptor.h"

namespace kalmora::testing {

// Invalid when the file could not be made or written.
inline files::FileDescriptor MemoryFile(std::span<const std::uint8_t> bytes) {
    files::FileDescriptor file(::memfd_create("kalmora-test", MFD_CLOEXEC));
    if (!file.Valid() || !files::WriteAll(file.Get(), bytes) ||
        ::lseek(file.Get(), 0, SEEK_SET) != 0)
        return {};
    return file;
}

} // namespace kalmora::testing
