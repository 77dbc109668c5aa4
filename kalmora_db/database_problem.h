// What kalmora-db says of a database file it cannot take: one line naming
// the file, the place in it and why.
#pragma once

#include <ostream>
#include <string>

#include "games/database_file.h"

namespace kalmora_db {

// Nothing for DatabaseProblem::None.
void ReportDatabaseProblem(std::ostream& err, const std::string& file,
                           games::DatabaseProblem problem);

} // namespace kalmora_db
