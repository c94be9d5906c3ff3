#pragma once

#include "section/section_inputs.h"

#include <optional>

namespace tramvelo {

// The five values kept in the parameter file, in the order b, d, As, fy, fc. A value is
// empty when its field in the file was empty ("300,,1500"); an empty value is written
// back as nothing.
struct ParamValues {
    std::optional<double> b;
    std::optional<double> d;
    std::optional<double> As;
    std::optional<double> fy;
    std::optional<double> fc;

    friend bool operator==(const ParamValues&, const ParamValues&) = default;
};

// The section the values stand for, as the window calculates it: an empty value counts
// as 0.
inline SectionInputs sectionInputs(const ParamValues& v) noexcept {
    return {v.b.value_or(0), v.d.value_or(0), v.As.value_or(0), v.fy.value_or(0), v.fc.value_or(0)};
}

} // namespace tramvelo
