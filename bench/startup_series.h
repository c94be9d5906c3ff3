#pragma once

#include <filesystem>
#include <optional>

namespace tramvelo::bench {

struct StartupMedians {
    double firstPaintMs = 0;
    double maxRssMiB = 0;
};

struct StartupComparison {
    std::optional<StartupMedians> ours;
    std::optional<StartupMedians> floor;
};

// Runs the two start-up programs alternately, `runs` times each after one warm-up run of
// each, every run in a fresh working directory holding the delivered parameter file, and
// takes the medians. A program that is missing or fails gives nothing for its side.
StartupComparison compareStartup(const std::filesystem::path& ours,
                                 const std::filesystem::path& floor, int runs);

} // namespace tramvelo::bench
