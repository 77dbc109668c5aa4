#include "files/shipped_data.h"

#include <system_error>

namespace files {

std::filesystem::path ShippedDataFolderOf(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    for (const char* candidate : {KALMORA_DATA_FROM_PROGRAM, KALMORA_BUILD_DATA_LINK}) {
        std::error_code error;
        const std::filesystem::path data = folder / candidate;
        if (std::filesystem::is_directory(data, error)) return data.lexically_normal();
    }
    return {};
}

const std::filesystem::path& ShippedDataFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : ShippedDataFolderOf(program);
    }();
    return folder;
}

} // namespace files
