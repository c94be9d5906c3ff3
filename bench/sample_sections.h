#pragma once

#include "section/section_inputs.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tramvelo::bench {

// A fixed spread of realistic sections, about a third of them over-reinforced, so that
// neither the compiler nor the branch predictor sees one input over and over.
inline constexpr std::size_t kSampleCount = 1024; // a power of two: index with a mask

inline std::array<SectionInputs, kSampleCount> sampleSections() {
    std::array<SectionInputs, kSampleCount> out{};
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    auto next = [&](double lo, double hi) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double unit = static_cast<double>(state >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    };
    for (SectionInputs& s : out) {
        s.b = next(200, 600);
        s.d = next(250, 900);
        s.As = next(300, 9000);
        s.fy = next(240, 520);
        s.fc = next(20, 70);
    }
    return out;
}

} // namespace tramvelo::bench
