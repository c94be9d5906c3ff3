#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tramvelo::bench {

// One run of a start-up program as a whole process.
struct ProcessRun {
    double firstPaintSeconds = 0; // from just before fork to the child's first-paint byte
    double exitSeconds = 0;       // from just before fork to the child's exit
    long maxRssKiB = 0;           // the child's peak resident memory, from wait4
};

// Starts program in workingDir with TRAMVELO_FIRST_PAINT_FD set to a pipe, waits for the
// byte it writes after its first paint, then for its exit. Yields nothing, and says why on
// stderr, if the program fails to start, exits with a failure, or does not paint within
// timeoutSeconds (it is then killed).
std::optional<ProcessRun> runStartup(const std::filesystem::path& program,
                                     const std::filesystem::path& workingDir,
                                     double timeoutSeconds = 20);

} // namespace tramvelo::bench
