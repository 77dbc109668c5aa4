#include "files/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace files {
namespace {
struct CloseFolder {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
bool EachName(DIR* opened, const std::function<void(const char*)>& take) {
    const std::unique_ptr<DIR, CloseFolder> dir(opened);
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        take(name);
    }
    return true;
}

} // namespace

bool ForEachNameIn(const std::string& folder, const std::function<void(const char*)>& take) {
    return EachName(::opendir(folder.empty() ? "." : folder.c_str()), take);
}

bool ForEachNameIn(int folder, const std::function<void(const char*)>& take) {
    // The listing gets a descriptor of its own, closed with it.
    const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    DIR* dir = ::fdopendir(own);
    if (!dir) ::close(own);
    return EachName(dir, take);
}

} // namespace files
