#pragma once

#include "params/unique_fd.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <variant>

namespace tramvelo {

// The new file that replaces the parameter file: it is written beside the file it replaces
// and then renamed over it. Its name is the target's, ".tmp-" and 16 hexadecimal digits.
// From its creation to its rename the writer holds an exclusive flock on it, so that a file
// of that name nobody holds a lock on is one a writer left behind when it was killed.
struct TemporaryFile {
    UniqueFd fd; // open for writing, holding the lock until it is closed
    std::filesystem::path path;
};

// Creates a temporary file beside target, exclusively (never an existing one) and locked.
// Returns the errno of the failure otherwise.
std::variant<TemporaryFile, int> createTemporaryBeside(const std::filesystem::path& target);

// Why the user may not write the existing file at path, as an errno; none when they may.
// A file they may not write is not to be replaced behind their back, although the folder
// would allow the rename. O_RDWR, as fopen's "r+" asks for it.
std::optional<int> writeRefusal(const std::filesystem::path& path) noexcept;

// Gives the new file open on fd the owner, group and permission bits of the file it
// replaces, old. The owner and group only where we may give them (as root), and first:
// chown clears the set-user-ID and set-group-ID bits, so the permission bits come after it,
// and after the last write, which clears them too. Both best effort, as for any new file.
void keepOwnerAndMode(int fd, const struct stat& old) noexcept;

// Whether name is one that createTemporaryBeside gives for target.
bool isTemporaryName(const std::filesystem::path& target, std::string_view name);

// Removes the temporary files beside target that their writer left behind: those no
// writer holds locked. One that another running instance is writing is kept, and so is
// every file of any other name or kind. Best effort: a file it cannot open, lock or remove
// stays. Throws nothing but std::bad_alloc.
void removeStaleTemporaries(const std::filesystem::path& target);

} // namespace tramvelo
