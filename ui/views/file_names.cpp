#include "ui/views/file_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "base/cp437.h"

namespace ui {
namespace {

bool Match(std::string_view p, std::string_view n) {
    // Greedy matching with one point to go back to: the last "*" seen.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || FoldCase(static_cast<std::uint8_t>(p[pi])) ==
                                                  FoldCase(static_cast<std::uint8_t>(n[ni])))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file system refuses components longer than this many bytes.
constexpr std::size_t kMaxComponentBytes = 255;

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (Match(pattern, name)) return true;
    // On the PC a name without a dot has an empty extension, which ".*"
    // matches.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return Match(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string FileNameToCp437(std::string_view utf8) {
    return base::cp437::FromUtf8Replacing(utf8, '?');
}

std::string FileNameToUtf8(std::string_view cp437Name) {
    return base::cp437::ToUtf8(cp437Name);
}

std::uint8_t FoldCase(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
    // The lower-case letters of code page 437 that have an upper-case form.
    switch (c) {
    case 0x81:
        return 0x9A; // ü Ü
    case 0x82:
        return 0x90; // é É
    case 0x84:
        return 0x8E; // ä Ä
    case 0x86:
        return 0x8F; // å Å
    case 0x87:
        return 0x80; // ç Ç
    case 0x91:
        return 0x92; // æ Æ
    case 0x94:
        return 0x99; // ö Ö
    case 0xA4:
        return 0xA5; // ñ Ñ
    default:
        return c;
    }
}

bool ListsBefore(std::string_view a, std::string_view b) {
    const auto folded = [](char x) { return FoldCase(static_cast<std::uint8_t>(x)); };
    const auto cmp = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](char x, char y) { return folded(x) <=> folded(y); });
    if (cmp != 0) return cmp < 0;
    return a < b;
}

bool StartsWithFolded(std::string_view name, std::string_view prefix) {
    if (prefix.size() > name.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), name.begin(), [](char x, char y) {
        return FoldCase(static_cast<std::uint8_t>(x)) == FoldCase(static_cast<std::uint8_t>(y));
    });
}

std::string JoinPath(const std::string& directory, std::string_view utf8Name) {
    namespace fs = std::filesystem;
    const fs::path name{std::string(utf8Name)};
    fs::path joined = name.is_absolute() ? name : fs::path(directory) / name;
    std::string s = joined.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s.empty() ? std::string("/") : s;
}

ResolvedName ResolveFileName(const std::string& directory, std::string_view name) {
    namespace fs = std::filesystem;
    ResolvedName r;
    if (name.empty()) return r;

    const auto slash = name.rfind('/');
    const std::string_view dirPart =
        slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
    const std::string_view lastPart =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    r.path = JoinPath(directory, name);
    if (HasWildcard(dirPart)) {
        r.kind = NameKind::BadName;
        return r;
    }
    if (FileNameToCp437(r.path).size() > kMaxPathLength) {
        r.kind = NameKind::TooLong;
        return r;
    }
    for (const auto& part : fs::path(r.path)) {
        if (part.native().size() > kMaxComponentBytes) {
            r.kind = NameKind::BadName;
            return r;
        }
    }
    if (HasWildcard(lastPart)) {
        r.directory = JoinPath(directory, dirPart.empty() ? std::string_view(".") : dirPart);
        r.wildcard = FileNameToCp437(lastPart);
        r.kind = IsDirectory(r.directory) ? NameKind::Wildcard : NameKind::BadDirectory;
        return r;
    }
    if (IsDirectory(r.path)) {
        r.kind = NameKind::Directory;
        return r;
    }
    // "name/" promises a directory that is not there.
    const bool wantsDirectory = lastPart.empty() || lastPart == "." || lastPart == "..";
    const std::string parent = JoinPath(r.path, "..");
    r.kind = !wantsDirectory && IsDirectory(parent) ? NameKind::File : NameKind::BadDirectory;
    return r;
}

} // namespace ui
