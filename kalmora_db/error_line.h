// Every message of kalmora-db on the error output starts with its name, as
// command-line programs' messages do.
#pragma once

#include <ostream>

namespace kalmora_db {

inline std::ostream& Error(std::ostream& err) {
    return err << "kalmora-db: ";
}

} // namespace kalmora_db
