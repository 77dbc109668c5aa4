#include "files/folder_names.h"

#include <dirent.h>

#include <cstring>
#include <memory>

namespace files {
namespace {
struct CloseFolder {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
} // namespace

bool ForEachNameIn(const std::string& folder, const std::function<void(const char*)>& take) {
    const std::unique_ptr<DIR, CloseFolder> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        take(name);
    }
    return true;
}

} // namespace files
