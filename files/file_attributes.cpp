/*
 * Makes the extended attributes of one open file match those of another. Names on both sides are
 * listed first, then the source's values are read and set on the target, and last the target's
 * surplus names are removed. A failure midway returns false and leaves the changes made so far.
 */
#include "files/file_attributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace files {
namespace {

// The attribute names of a file; nothing when the file system keeps none.
bool Names(int fd, std::vector<std::string>& names) {
    names.clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        // ENOTSUP counts as an empty list, so missing support fails a copy only when there is
        // something to set.
        if (size < 0) return errno == ENOTSUP;
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue; // one was added meanwhile
        if (got < 0) return false;
        // Names come packed, each ended by a zero byte: for user.a and user.b, 14 bytes, `at` goes
        // 0, 7, 14.
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            names.emplace_back(list.data() + at);
            at += names.back().size() + 1;
        }
        return true;
    }
}

bool Value(int fd, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        // The value may have shrunk since its size was asked.
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

} // namespace

bool CopyAttributes(int from, int to) {
    std::vector<std::string> wanted;
    std::vector<std::string> there;
    if (!Names(from, wanted) || !Names(to, there)) return false;
    std::vector<char> value;
    for (const std::string& name : wanted) {
        // An attribute that went away meanwhile is not copied.
        if (!Value(from, name, value)) {
            if (errno == ENODATA) continue;
            return false;
        }
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    for (const std::string& name : there)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    return true;
}

} // namespace files
