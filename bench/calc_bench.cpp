// The calculation behind one recalculation, against the same arithmetic written inline.

#include "sample_sections.h"
#include "section/analysis.h"
#include "section/result_text.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using tramvelo::SectionInputs;
using tramvelo::bench::kSampleCount;

const auto kSections = tramvelo::bench::sampleSections();

// What Hitung asks of the section library: classify, the failure-mode text, the full
// analysis and the moment text.
void calcOurs(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const SectionInputs& in = kSections[i++ & (kSampleCount - 1)];
        const auto cls = tramvelo::classifySection(in);
        const auto result = cls ? tramvelo::analyseSection(in, *cls) : std::nullopt;
        if (!result) {
            state.SkipWithError("a sample section has no result");
            return;
        }
        const std::string_view status = tramvelo::statusText(cls->mode);
        benchmark::DoNotOptimize(status.data());
        std::string text = tramvelo::formatMoment(result->Mn, ".");
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
}

// The floor: the same operations in the same order and grouping, including pow for the
// square root, with no finiteness checks, no optional, one classification and no text.
void calcFloor(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const SectionInputs& in = kSections[i++ & (kSampleCount - 1)];
        const double fc = in.fc;
        const double beta1 = fc <= 30 ? 0.85 : fc > 58 ? 0.65 : 0.85 - ((fc - 30) * 0.05) / 7;
        const double Asb = ((((beta1 * fc) / in.fy) * in.b) * in.d) * 510 / (600 + in.fy);
        const bool under = in.As <= Asb;
        double a;
        double M;
        if (under) {
            a = (in.As * in.fy) / ((0.85 * fc) * in.b);
            M = (in.As * in.fy) * (in.d - a / 2);
        } else {
            const double k = ((0.85 * fc) * in.b) / (600 * in.As);
            const double r = std::pow(1 - (4 * k) * ((-beta1) * in.d), 0.5);
            a = (-1 + r) / (2 * k);
            M = (((0.85 * fc) * a) * in.b) * (in.d - a / 2);
        }
        const double Mn = M / 1000000;
        benchmark::DoNotOptimize(under);
        benchmark::DoNotOptimize(Mn);
    }
}

BENCHMARK(calcOurs)->Name("calc/ours");
BENCHMARK(calcFloor)->Name("calc/floor");

} // namespace
