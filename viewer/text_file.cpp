#include "viewer/text_file.h"

#include "base/cp437.h"

namespace viewer {

std::size_t TextFile::Read(std::span<std::uint8_t> buffer) {
    if (!fd_.Valid() || ended_ || buffer.empty()) return 0;
    const std::optional<std::size_t> got = files::ReadSome(fd_.Get(), buffer);
    if (got && *got > 0) return *got;
    ended_ = true;
    return 0;
}

TextFile OpenTextFile(const std::string& cp437Name) {
    if (cp437Name.empty()) return {};
    const std::string utf8Name = base::cp437::ToUtf8(cp437Name);
    if (utf8Name.find('\0') != std::string::npos) return {};
    return TextFile(files::OpenRegularFile(files::FindFile({}, utf8Name)));
}

} // namespace viewer
