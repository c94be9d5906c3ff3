#include "section/analysis.h"

#include "section/beta1.h"

#include <cmath>

namespace tramvelo {
namespace {

// Guards for the few operations that can leave the real numbers. Each one either yields a
// finite double or nothing; the formulas below read like the formulas they implement.
std::optional<double> finite(double x) noexcept {
    if (std::isfinite(x)) {
        return x;
    }
    return std::nullopt;
}

std::optional<double> divide(double num, double den) noexcept {
    if (!std::isfinite(num) || !std::isfinite(den) || den == 0) {
        return std::nullopt;
    }
    return finite(num / den);
}

bool allFinite(const SectionInputs& in) noexcept {
    return std::isfinite(in.b) && std::isfinite(in.d) && std::isfinite(in.As) &&
           std::isfinite(in.fy) && std::isfinite(in.fc);
}

// Balanced steel area, Asb = ρb·b·d with ρb = 0.85·β1·fc/fy · 600/(600 + fy).
// The grouping is fixed: multiply β1 by fc, divide by fy, multiply by b, by d and by 510
// (= 0.85 × 600 as one factor), then divide by 600 + fy. A different grouping rounds
// differently, and at As == Asb the last bit decides the failure mode.
std::optional<double> balancedArea(const SectionInputs& in, double beta1) noexcept {
    const auto rhoPart = divide(beta1 * in.fc, in.fy);
    if (!rhoPart) {
        return std::nullopt;
    }
    const auto top = finite(((*rhoPart * in.b) * in.d) * 510);
    if (!top) {
        return std::nullopt;
    }
    return divide(*top, 600 + in.fy);
}

struct Block {
    double a = 0;         // stress-block depth, mm
    double momentNmm = 0; // moment, N·mm
};

// Tension steel at yield: T = As·fy balances C = 0.85·fc·a·b.
std::optional<Block> underReinforced(const SectionInputs& in) noexcept {
    const auto a = divide(in.As * in.fy, (0.85 * in.fc) * in.b);
    if (!a) {
        return std::nullopt;
    }
    const double T = in.As * in.fy; // N
    const auto M = finite(T * (in.d - *a / 2));
    if (!M) {
        return std::nullopt;
    }
    return Block{*a, *M};
}

// Steel elastic, fs = 600·(β1·d − a)/a. Equilibrium 0.85·fc·a·b = As·fs gives the
// quadratic k·a² + a − β1·d = 0 with k = 0.85·fc·b / (600·As); a is its positive root.
std::optional<Block> overReinforced(const SectionInputs& in, double beta1) noexcept {
    const auto k = divide((0.85 * in.fc) * in.b, 600 * in.As);
    if (!k) {
        return std::nullopt;
    }
    const double c0 = (-beta1) * in.d;
    const double radicand = 1 - (4 * *k) * c0;
    if (!(radicand >= 0) || !std::isfinite(radicand)) {
        return std::nullopt;
    }
    const double r = std::pow(radicand, 0.5);
    const auto a = divide(-1 + r, 2 * *k);
    if (!a) {
        return std::nullopt;
    }
    const double C = ((0.85 * in.fc) * *a) * in.b; // N
    const auto M = finite(C * (in.d - *a / 2));
    if (!M) {
        return std::nullopt;
    }
    return Block{*a, *M};
}

} // namespace

std::optional<Classification> classifySection(const SectionInputs& in) noexcept {
    if (!allFinite(in)) {
        return std::nullopt;
    }
    const double beta1 = Beta1(in.fc);
    const auto Asb = balancedArea(in, beta1);
    if (!Asb) {
        return std::nullopt;
    }
    // Equality counts as under-reinforced: the balanced section is taken as yielding.
    const auto mode = in.As <= *Asb ? FailureMode::UnderReinforced : FailureMode::OverReinforced;
    return Classification{*Asb, mode};
}

std::optional<SectionResult> analyseSection(const SectionInputs& in) noexcept {
    const auto cls = classifySection(in);
    if (!cls) {
        return std::nullopt;
    }
    return analyseSection(in, *cls);
}

std::optional<SectionResult> analyseSection(const SectionInputs& in,
                                            const Classification& cls) noexcept {
    const auto block = cls.mode == FailureMode::UnderReinforced ? underReinforced(in)
                                                                : overReinforced(in, Beta1(in.fc));
    if (!block) {
        return std::nullopt;
    }
    const auto Mn = finite(block->momentNmm / 1000000); // N·mm to kN·m
    if (!Mn) {
        return std::nullopt;
    }
    return SectionResult{cls.Asb, cls.mode, block->a, *Mn};
}

} // namespace tramvelo
