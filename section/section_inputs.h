#pragma once

#include <array>
#include <string_view>

namespace tramvelo {

// The five inputs of a singly reinforced rectangular section, in the order of the fields
// on screen. Lengths in mm, areas in mm², stresses in MPa (N/mm²).
struct SectionInputs {
    double b = 0;  // width
    double d = 0;  // effective depth: compression face to the centroid of the tension bars
    double As = 0; // area of tension steel
    double fy = 0; // yield strength of the steel
    double fc = 0; // compressive strength of the concrete
};

// The inputs' names, as the fields' labels, the file's columns and the messages give them,
// in the order of SectionInputs.
inline constexpr std::array<std::string_view, 5> kInputNames = {"b", "d", "As", "fy", "fc"};
// The members those names stand for, in the same order.
inline constexpr std::array<double SectionInputs::*, 5> kInputMembers{
    &SectionInputs::b, &SectionInputs::d, &SectionInputs::As, &SectionInputs::fy,
    &SectionInputs::fc};

} // namespace tramvelo
