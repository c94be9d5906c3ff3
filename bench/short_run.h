#pragma once

#include <cstdlib>
#include <string_view>

namespace tramvelo::bench {

// A short run (BENCH_SHORT set and not "0", or CI=true): a few iterations only, to check
// that everything builds and runs; its figures mean nothing.
inline bool shortRun() {
    const char* s = std::getenv("BENCH_SHORT");
    const char* ci = std::getenv("CI");
    return (s && *s && std::string_view(s) != "0") || (ci && std::string_view(ci) == "true");
}

} // namespace tramvelo::bench
