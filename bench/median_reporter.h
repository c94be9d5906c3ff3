#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tramvelo::bench {

// Keeps the wall time per iteration of every repetition of every benchmark, by name, and
// prints nothing: the table at the end is the output.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;

    // The median over the repetitions, in seconds per iteration; nothing if the benchmark
    // did not run or failed.
    std::optional<double> medianSeconds(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, std::string> errors_;
};

// The median of a non-empty set of figures (the mean of the middle two for an even count).
double median(std::vector<double> values);

} // namespace tramvelo::bench
