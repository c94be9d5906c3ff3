#include "section/working.h"

#include "section/beta1.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tramvelo {
namespace {

// Es of the reinforcement, MPa; the same 200 GPa that the 600 MPa (0.003·Es) of the
// calculation stands for.
constexpr double kEs = 200000;
// Strain of the concrete at crushing.
constexpr double kEpsCu = 0.003;

// num/den when that is a finite number.
std::optional<double> quotient(double num, double den) noexcept {
    if (den == 0) {
        return std::nullopt;
    }
    const double q = num / den;
    if (!std::isfinite(q)) {
        return std::nullopt;
    }
    return q;
}

struct Phi {
    double phi;
    ControlClass control;
};

// ACI 318-19 Table 21.2.2, for members without spirals: 0.65 while the steel strain stays
// within yield, 0.90 from εty + 0.003, linear between.
Phi strengthReduction(double eps_t, double eps_ty) noexcept {
    if (eps_t >= eps_ty + 0.003) {
        return {0.90, ControlClass::TensionControlled};
    }
    if (eps_t <= eps_ty) {
        return {0.65, ControlClass::CompressionControlled};
    }
    return {0.65 + 0.25 * (eps_t - eps_ty) / 0.003, ControlClass::Transition};
}

// ACI 318-19 9.6.1.2: As,min = max(0.25·√fc / fy, 1.4 / fy)·bw·d, fc and fy in MPa.
std::optional<double> minimumSteel(const SectionInputs& in) noexcept {
    if (in.fc < 0) {
        return std::nullopt;
    }
    const double ratio = std::max(0.25 * std::sqrt(in.fc) / in.fy, 1.4 / in.fy);
    const double AsMin = ratio * in.b * in.d;
    if (!std::isfinite(AsMin)) {
        return std::nullopt;
    }
    return AsMin;
}

// "NAME = VALUE" with the value in its shortest exact spelling.
std::string named(std::string_view name, double value) {
    std::array<char, 32> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr;
    std::string s(name);
    s += " = ";
    s.append(buf.data(), end);
    return s;
}

} // namespace

std::optional<SectionWorking> sectionWorking(const SectionInputs& in) noexcept {
    const auto cls = classifySection(in);
    if (!cls) {
        return std::nullopt;
    }
    const auto result = analyseSection(in, *cls);
    if (!result) {
        return std::nullopt;
    }
    SectionWorking w;
    w.in = in;
    w.beta1 = Beta1(in.fc);
    w.Asb = result->Asb;
    w.mode = result->mode;
    w.a = result->a;
    w.Mn = result->Mn;

    const double bd = in.b * in.d;
    w.rho = quotient(in.As, bd);
    w.rhob = quotient(w.Asb, bd);
    if (w.rho && w.rhob) {
        w.rhoRatio = quotient(*w.rho, *w.rhob);
    }

    // β1 lies between 0.65 and 0.85, so c only overflows for an a near the largest double.
    w.c = quotient(w.a, w.beta1);
    // Plane sections: the strain grows linearly from 0.003 at the top face through zero
    // at the neutral axis, so at the steel, d − c below it, it is 0.003·(d − c)/c.
    if (w.c) {
        w.eps_t = quotient(kEpsCu * (in.d - *w.c), *w.c);
    }
    w.eps_ty = in.fy / kEs;
    if (w.mode == FailureMode::UnderReinforced) {
        w.fs = in.fy;
        w.force = in.As * in.fy / 1000; // T, N to kN
    } else {
        // Es·εt written with a = β1·c, as the calculation solves it.
        w.fs = quotient(600 * (w.beta1 * in.d - w.a), w.a);
        w.force = ((0.85 * in.fc) * w.a) * in.b / 1000; // C, N to kN
    }

    if (w.eps_t) {
        const Phi phi = strengthReduction(*w.eps_t, w.eps_ty);
        w.phi = phi.phi;
        w.control = phi.control;
        w.phiMn = phi.phi * w.Mn;
    }
    w.AsMin = minimumSteel(in);
    if (w.AsMin) {
        w.AsMinMet = in.As >= *w.AsMin;
    }
    return w;
}

std::optional<std::string> noResultReason(const SectionInputs& in) {
    if (analyseSection(in)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kInputNames.size(); ++i) {
        const std::string_view name = kInputNames[i];
        const double value = in.*kInputMembers[i];
        if (std::isnan(value)) {
            return std::string(name) + " is not a number";
        }
        if (std::isinf(value)) {
            return std::string(name) + " is too large for a number";
        }
    }
    // The balanced area divides by fy and by 600 + fy.
    if (in.fy == 0 || 600 + in.fy == 0) {
        return named("fy", in.fy) + " makes the balanced area's divisor zero";
    }
    const auto cls = classifySection(in);
    if (!cls) {
        return std::string("the balanced area is too large for a number");
    }
    // Both branches divide by the stress block's force per unit depth, 0.85·fc·b.
    if (in.b == 0) {
        return std::string("b = 0: the stress block has no width");
    }
    if (in.fc == 0) {
        return std::string("fc = 0: the concrete carries no stress");
    }
    if (cls->mode == FailureMode::OverReinforced) {
        if (in.As == 0) {
            return std::string("As = 0 with a negative balanced area: the steel has no area");
        }
        const double k = ((0.85 * in.fc) * in.b) / (600 * in.As);
        if (1 - (4 * k) * ((-Beta1(in.fc)) * in.d) < 0) {
            return std::string(
                "no stress-block depth solves the equilibrium (check the signs of the inputs)");
        }
    }
    return std::string("the moment is too large for a number");
}

std::string_view controlText(ControlClass control) noexcept {
    switch (control) {
    case ControlClass::TensionControlled:
        return "tension-controlled";
    case ControlClass::Transition:
        return "transition";
    case ControlClass::CompressionControlled:
        break;
    }
    return "compression-controlled";
}

} // namespace tramvelo
