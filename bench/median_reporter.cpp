#include "median_reporter.h"

#include <algorithm>
#include <cstdio>

namespace tramvelo::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration) {
            continue;
        }
        const std::string& name = run.run_name.function_name;
        if (run.error_occurred) {
            errors_[name] = run.error_message;
            std::fprintf(stderr, "%s: %s\n", name.c_str(), run.error_message.c_str());
            continue;
        }
        seconds_[name].push_back(run.GetAdjustedRealTime() /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
}

std::optional<double> MedianReporter::medianSeconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    if (it == seconds_.end() || it->second.empty() || errors_.count(name)) {
        return std::nullopt;
    }
    return median(it->second);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace tramvelo::bench
