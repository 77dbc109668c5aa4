// Writing a file in place, where a rename would lose what the file is. The
// old contents stand until the new ones are sure to fit: the space for
// them is reserved first (or, when their length is not known beforehand,
// they are written behind the old ones and then moved to the front), so a
// full disk or a file-size limit leaves the old file as it was. SIGTERM,
// SIGHUP, SIGINT and every other signal from outside wait until the file
// is whole again; only SIGKILL, a power loss or a failing disk in the
// middle can leave it cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/safe_file.h"

namespace files {

// `folder` is the file's folder, `name` the file in it, never followed if
// it is a symbolic link. `length` is what `write` will write, where known.
ReplaceOutcome WriteInPlace(int folder, const std::string& name, const ContentWriter& write,
                            std::optional<std::uint64_t> length);

} // namespace files
