#pragma once

#include "params/link_target.h"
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

// A file being replaced through a chain of links: the new file, written beside the file
// at the end of the links (which may not exist yet), then renamed over it, so that the
// links stay links and a failure leaves the old file as it was.
struct Replacement {
    LinkTarget target;       // where the rename lands, and the old file's owner and mode
    TemporaryFile temporary; // the new file
};

// What stopped a replacement before anything was written.
enum class ReplaceStep {
    FollowLinks,  // a link of the chain could not be read (err)
    NotRegular,   // the end of the links is not a regular file
    WriteRefused, // the user may not write the old file (err), although the folder would
                  // allow the rename: it is not to be replaced behind their back
    CreateBeside, // the new file could not be created beside it (err)
};
struct ReplaceRefusal {
    ReplaceStep step = ReplaceStep::FollowLinks;
    int err = 0;                 // the errno, where the step has one
    std::filesystem::path where; // the end of the links, where it was reached
};

// Starts replacing file: follows its links, checks the old file and creates the new one
// beside it, exclusively and locked.
std::variant<Replacement, ReplaceRefusal> beginReplacement(const std::filesystem::path& file);

// Ends a replacement whose bytes are all written: gives the new file the owner, group and
// permission bits of the old one (the owner and group only where we may give them, as
// root) and renames it over the old one. The errno of a failed rename, and then the new
// file is removed and the old one is as it was.
std::optional<int> finishReplacement(Replacement& replacement) noexcept;

// Gives a replacement up: the new file is removed, the old one is as it was.
void abandonReplacement(Replacement& replacement) noexcept;

// Whether name is one that createTemporaryBeside gives for target.
bool isTemporaryName(const std::filesystem::path& target, std::string_view name);

// Removes the temporary files beside target that their writer left behind: those no
// writer holds locked. One that another running instance is writing is kept, and so is
// every file of any other name or kind. Best effort: a file it cannot open, lock or remove
// stays. Throws nothing but std::bad_alloc.
void removeStaleTemporaries(const std::filesystem::path& target);

} // namespace tramvelo
