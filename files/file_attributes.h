// What a file is besides its bytes, owner, group and mode: its extended
// attributes, the access control list among them (system.posix_acl_access).
// A file replaced by a new one must get them, or be written in place.
#pragma once

namespace files {

// Gives `to` every extended attribute of `from` that the saver can read,
// with the same values, and takes from it those `from` lacks (an access
// list inherited from the folder). False when one cannot be set or taken:
// the new file would not be what the old one was.
bool CopyAttributes(int from, int to);

} // namespace files
