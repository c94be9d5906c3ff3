#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tramvelo::bench {

// One line of the closing table: our cost and the floor's, in the same unit.
struct TableRow {
    std::string what;
    std::string unit;           // "ns", "us", "ms", "MiB"
    std::optional<double> ours; // nothing when it did not run
    std::optional<double> floor;
    std::optional<double> target; // the ratio to stay within, if there is one
};

// The table as plain text, one row a line, with the ratio ours / floor and the target.
std::string formatTable(const std::vector<TableRow>& rows);

} // namespace tramvelo::bench
