#include "kalmora_db/database_problem.h"

#include <filesystem>

#include "files/file_descriptor.h"
#include "kalmora_db/error_line.h"

namespace kalmora_db {

void ReportDatabaseProblem(std::ostream& err, const std::string& file,
                           games::DatabaseProblem problem) {
    switch (problem) {
    case games::DatabaseProblem::None:
        break;
    case games::DatabaseProblem::CannotOpen: {
        int failure = 0;
        const files::FileDescriptor fd = files::OpenRegularFile(file, &failure);
        Error(err) << file << ": " << (fd.Valid() ? "cannot be opened" : files::ErrorText(failure))
                   << "\n";
        break;
    }
    case games::DatabaseProblem::BadLength: {
        std::error_code ec;
        const auto size = static_cast<std::size_t>(std::filesystem::file_size(file, ec));
        Error(err) << file << ": byte " << size / games::kGameRecordSize * games::kGameRecordSize
                   << ": length " << size << " is not a multiple of " << games::kGameRecordSize
                   << "\n";
        break;
    }
    case games::DatabaseProblem::TooManyGames:
        Error(err) << file << ": byte " << games::kMaxGames * games::kGameRecordSize
                   << ": more than " << games::kMaxGames << " records\n";
        break;
    case games::DatabaseProblem::ReadFailed:
        Error(err) << file << ": read error\n";
        break;
    case games::DatabaseProblem::NoMemory:
        Error(err) << file << ": out of memory\n";
        break;
    }
}

} // namespace kalmora_db
