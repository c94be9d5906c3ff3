#include "startup_series.h"

#include "median_reporter.h"
#include "scratch_dir.h"
#include "startup_runner.h"

#include <vector>

namespace tramvelo::bench {
namespace {

struct Series {
    std::filesystem::path program;
    bool usable;
    std::vector<double> paintMs;
    std::vector<double> rssMiB;

    void runOnce(bool record) {
        if (!usable) {
            return;
        }
        ScratchDir dir;
        writeDeliveredParamFile(dir.path());
        const auto run = runStartup(program, dir.path());
        if (!run) {
            usable = false;
            return;
        }
        if (record) {
            paintMs.push_back(run->firstPaintSeconds * 1000);
            rssMiB.push_back(static_cast<double>(run->maxRssKiB) / 1024);
        }
    }

    std::optional<StartupMedians> medians() const {
        if (!usable || paintMs.empty()) {
            return std::nullopt;
        }
        return StartupMedians{median(paintMs), median(rssMiB)};
    }
};

} // namespace

StartupComparison compareStartup(const std::filesystem::path& ours,
                                 const std::filesystem::path& floor, int runs) {
    Series a{ours, std::filesystem::exists(ours), {}, {}};
    Series b{floor, std::filesystem::exists(floor), {}, {}};
    a.runOnce(false);
    b.runOnce(false);
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so that neither always follows the other.
        Series& first = i % 2 ? b : a;
        Series& second = i % 2 ? a : b;
        first.runOnce(true);
        second.runOnce(true);
    }
    return {a.medians(), b.medians()};
}

} // namespace tramvelo::bench
