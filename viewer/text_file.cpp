#include "viewer/text_file.h"

#include <cerrno>

#include "base/cp437.h"
#include "files/shipped_data.h"

namespace viewer {

std::size_t TextFile::Read(std::span<std::uint8_t> buffer) {
    if (!fd_.Valid() || ended_ || buffer.empty()) return 0;
    const std::optional<std::size_t> got = files::ReadSome(fd_.Get(), buffer);
    if (got && *got > 0) return *got;
    ended_ = true;
    return 0;
}

TextFile OpenTextFile(const std::string& cp437Name) {
    return OpenTextFile(cp437Name, files::ShippedDataFolder());
}

TextFile OpenTextFile(const std::string& cp437Name, const std::filesystem::path& shippedFolder) {
    if (cp437Name.empty()) return {};
    const std::string utf8Name = base::cp437::ToUtf8(cp437Name);
    if (utf8Name.find('\0') != std::string::npos) return {};
    int error = 0;
    files::FileDescriptor fd = files::OpenRegularFile(files::FindFile({}, utf8Name), &error);
    // Only a name that the current folder does not hold at all is taken
    // from the shipped texts: a person's own file wins, and one of theirs
    // that does not open gives the error box, as it always has.
    if (!fd.Valid() && error == ENOENT && !shippedFolder.empty() &&
        utf8Name.find('/') == std::string::npos)
        fd = files::OpenRegularFile(files::FindFile(shippedFolder, utf8Name));
    return TextFile(std::move(fd));
}

} // namespace viewer
