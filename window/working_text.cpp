#include "window/working_text.h"

#include "params/decimal_text.h"
#include "section/result_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tramvelo {
namespace {

// Enough to check a figure by eye; the exact value is one copy away.
constexpr int kReadingDigits = 4;
// Two distinct doubles always differ in 17 significant digits.
constexpr int kDistinctDigits = 17;

// The file's spelling for a finite number. An input may hold an overflow or a NaN read
// from its field; those are spelt as such rather than as digits.
std::string spell(double v, int significantDigits = 0) {
    if (std::isnan(v)) {
        return "nan";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-inf" : "inf";
    }
    return formatDecimal(v, significantDigits);
}

// A reading in the regional decimal mark; the digits are those of the file's spelling.
std::string withMark(std::string text, std::string_view mark) {
    std::string out;
    out.reserve(text.size() + mark.size());
    for (char ch : text) {
        if (ch == '.') {
            out += mark;
        } else {
            out += ch;
        }
    }
    return out;
}

// Builds the lines of one report, every reading in its decimal mark.
struct Lines {
    std::vector<WorkingLine>& lines;
    std::string_view mark;

    void number(std::string name, double v, std::string unit, std::string formula,
                int digits = kReadingDigits) {
        lines.push_back({std::move(name),
                         spell(v),
                         withMark(spell(v, digits), mark),
                         std::move(unit),
                         {},
                         std::move(formula)});
    }
    void word(std::string name, std::string_view text, std::string formula) {
        lines.push_back(
            {std::move(name), std::string(text), std::string(text), {}, {}, std::move(formula)});
    }
    // The last line is a design value of ACI 318-19, with this note.
    void aci(std::string note) {
        lines.back().note = std::move(note);
        lines.back().aci = true;
    }
    // An input is shown as it was read, not rounded.
    void inputs(const SectionInputs& in) {
        const auto input = [&](const char* name, double v, const char* unit) {
            number(name, v, unit, {});
            lines.back().reading = withMark(lines.back().value, mark);
        };
        input("b", in.b, "mm");
        input("d", in.d, "mm");
        input("As", in.As, "mm²");
        input("fy", in.fy, "MPa");
        input("fc", in.fc, "MPa");
    }
};

// "NAME = VALUE", then " UNIT" and " (NOTE)" where the line has them; value is the exact
// spelling or the reading.
std::string shownLine(const WorkingLine& line, const std::string& value) {
    std::string s = line.name + " = " + value;
    if (!line.unit.empty()) {
        s += ' ';
        s += line.unit;
    }
    if (!line.note.empty()) {
        s += " (";
        s += line.note;
        s += ')';
    }
    return s;
}

std::string beta1Formula(double fc) {
    if (fc <= 30) {
        return "0.85 for fc ≤ 30 MPa";
    }
    if (fc > 58) {
        return "0.65 for fc > 58 MPa";
    }
    return "0.85 − 0.05·(fc − 30)/7";
}

} // namespace

int comparedDigits(double x, double y) noexcept {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return kReadingDigits;
    }
    char a[kMaxDecimalLength];
    char b[kMaxDecimalLength];
    if (x == y) {
        // Equal values read alike only in the digits that spell them exactly: an input is
        // shown that way, and a value rounded beside it would look different from it.
        const std::string_view exact(a, static_cast<std::size_t>(formatDecimalTo(a, x) - a));
        int digits = kReadingDigits;
        while (digits < kDistinctDigits &&
               std::string_view(b, static_cast<std::size_t>(formatDecimalTo(b, x, digits) - b)) !=
                   exact) {
            ++digits;
        }
        return digits;
    }
    // Rounding keeps the order, so readings that differ also show which value is larger.
    for (int digits = kReadingDigits; digits < kDistinctDigits; ++digits) {
        const std::string_view ra(a, static_cast<std::size_t>(formatDecimalTo(a, x, digits) - a));
        const std::string_view rb(b, static_cast<std::size_t>(formatDecimalTo(b, y, digits) - b));
        if (ra != rb) {
            return digits;
        }
    }
    return kDistinctDigits;
}

WorkingReport currentReport(const SectionWorking& w, std::string_view decimalMark) {
    const bool under = w.mode == FailureMode::UnderReinforced;
    WorkingReport report;
    report.in = w.in;
    report.decimalMark = std::string(decimalMark);
    report.working = w;
    Lines out{report.lines, decimalMark};
    out.inputs(w.in);

    // The pairs that a verdict compares: the mode (As with Asb, and so ρ with ρb and ρ/ρb
    // with 1), the control class (εt with εty and with εty + 0.003, formed as the class is)
    // and the minimum steel (As with As,min). As is an input and is shown exact anyway.
    const double As = w.in.As;
    int epsTyDigits = kReadingDigits;
    int epsTDigits = kReadingDigits;
    if (w.eps_t) {
        epsTyDigits = comparedDigits(*w.eps_t, w.eps_ty);
        epsTDigits = std::max(epsTyDigits, comparedDigits(*w.eps_t, w.eps_ty + 0.003));
    }

    out.number("β1", w.beta1, {}, beta1Formula(w.in.fc));
    if (w.rho) {
        out.number("ρ", *w.rho, {}, "As/(b·d)",
                   w.rhob ? comparedDigits(*w.rho, *w.rhob) : kReadingDigits);
    }
    if (w.rhob) {
        out.number("ρb", *w.rhob, {}, "Asb/(b·d)",
                   w.rho ? comparedDigits(*w.rho, *w.rhob) : kReadingDigits);
    }
    if (w.rhoRatio) {
        out.number("ρ/ρb", *w.rhoRatio, {}, "ρ/ρb", comparedDigits(*w.rhoRatio, 1));
    }
    out.number("Asb", w.Asb, "mm²", "β1·fc/fy·b·d·510/(600 + fy)", comparedDigits(As, w.Asb));
    out.word("mode", statusText(w.mode),
             under ? "As ≤ Asb: the steel yields" : "As > Asb: the steel is elastic");
    out.number("a", w.a, "mm",
               under ? "As·fy/(0.85·fc·b)" : "(√(1 + 4·k·β1·d) − 1)/(2·k), k = 0.85·fc·b/(600·As)");
    if (w.c) {
        out.number("c", *w.c, "mm", "a/β1");
    }
    if (w.eps_t) {
        out.number("εt", *w.eps_t, {}, "0.003·(d − c)/c", epsTDigits);
    }
    out.number("εty", w.eps_ty, {}, "fy/Es, Es = 200000 MPa", epsTyDigits);
    if (w.fs) {
        out.number("fs", *w.fs, "MPa", under ? "fy, the steel yields" : "600·(β1·d − a)/a");
    }
    // The force of the couple is the steel's T when it yields, else the concrete's C.
    out.number("T", w.force, "kN", under ? "As·fy" : "C = 0.85·fc·a·b");
    report.lines.back().note = "T = C";
    out.number("Mn", w.Mn, "kN·m", under ? "T·(d − a/2)" : "C·(d − a/2)");
    report.lines.back().reading = formatMoment(w.Mn, decimalMark);

    if (w.phi && w.control && w.phiMn) {
        // φ between its bounds is the transition zone: its reading must not round to either.
        out.number("φ", *w.phi, {}, "0.65 + 0.25·(εt − εty)/0.003, 0.65 to 0.90",
                   std::max(comparedDigits(*w.phi, 0.90), comparedDigits(*w.phi, 0.65)));
        out.aci("ACI 318-19 Table 21.2.2");
        out.word("control", controlText(*w.control),
                 "εt ≥ εty + 0.003: tension; εt ≤ εty: compression");
        out.aci("ACI 318-19 Table 21.2.2");
        out.number("φMn", *w.phiMn, "kN·m", "φ·Mn");
        out.aci("ACI 318-19 design strength");
        report.lines.back().reading = formatMoment(*w.phiMn, decimalMark);
    }
    if (w.AsMin && w.AsMinMet) {
        out.number("As,min", *w.AsMin, "mm²", "max(0.25·√fc, 1.4)/fy·b·d",
                   comparedDigits(As, *w.AsMin));
        out.aci(*w.AsMinMet ? "ACI 318-19 9.6.1.2; As reaches it"
                            : "ACI 318-19 9.6.1.2; As is below it");
    }
    return report;
}

WorkingReport staleReport(const SectionInputs& in, std::string reason,
                          std::string_view decimalMark) {
    WorkingReport report;
    report.in = in;
    report.decimalMark = std::string(decimalMark);
    report.noResult = std::move(reason);
    Lines{report.lines, decimalMark}.inputs(in);
    return report;
}

std::string exactLine(const WorkingLine& line) {
    return shownLine(line, line.value);
}

std::string clipboardText(const WorkingReport& report) {
    std::string text;
    for (const WorkingLine& line : report.lines) {
        text += exactLine(line);
        text += '\n';
    }
    if (!report.working) {
        text += "reason = " + report.noResult + '\n';
    }
    return text;
}

std::string readingText(const WorkingReport& report) {
    std::string text;
    if (!report.working) {
        text += std::string(kNoResultText) + ": " + report.noResult + '\n';
    }
    for (const WorkingLine& line : report.lines) {
        text += shownLine(line, line.reading);
        text += '\n';
    }
    return text;
}

} // namespace tramvelo
