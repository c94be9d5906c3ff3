#pragma once

#include "section/section_inputs.h"
#include "section/working.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tramvelo {

// What the tooltip and the calculation sheet say when the labels do not belong to the
// inputs on screen.
inline constexpr std::string_view kNoResultText = "No result for the current inputs";

// One quantity of the working, in the forms the window shows it in.
struct WorkingLine {
    std::string name;    // its symbol: "b", "β1", "As,min"
    std::string value;   // exact: a number in the parameter file's spelling, or a word
    std::string reading; // rounded for reading on screen (the moment as the label shows it)
    std::string unit;    // "mm", "kN·m"; empty for a ratio, a strain or a word
    std::string note;    // "ACI 318-19 Table 21.2.2", "T = C"; may be empty
    std::string formula; // how it is formed; empty for an input
    bool aci = false;    // a design value of ACI 318-19, outside the nominal calculation
};

// The working behind the two result labels: the working of a current result, or the
// inputs and the reason the labels show none for them.
struct WorkingReport {
    SectionInputs in;
    std::string decimalMark = ".";         // the mark of the readings
    std::optional<SectionWorking> working; // a current result
    std::string noResult;                  // without a working: why
    std::vector<WorkingLine> lines;        // the five inputs, then the working, in order
};

// Significant digits for the readings of two values that a verdict compares (As with Asb,
// εt with εty, φ with its bounds): the usual four, or as many more as it takes for the two
// readings to differ when the values do, so that equal readings never stand beside
// opposite verdicts. Equal values take as many as spell them exactly (at least four), so
// that both read alike, a computed value as its input is shown. Non-finite values keep
// the four.
int comparedDigits(double x, double y) noexcept;

// The report of a section that has a result. decimalMark is the regional mark that the
// moment label uses; every reading takes it, the exact values never do.
WorkingReport currentReport(const SectionWorking& working, std::string_view decimalMark);

// The report of inputs whose result is not on screen, and why.
WorkingReport staleReport(const SectionInputs& in, std::string reason,
                          std::string_view decimalMark);

// "NAME = VALUE", then " UNIT" and " (NOTE)" where the line has them.
std::string exactLine(const WorkingLine& line);

// Plain text for the clipboard: one exactLine a line, ended by "\n", in the order of the
// report; without a result the five inputs and "reason = …".
std::string clipboardText(const WorkingReport& report);

// The same quantities rounded for reading, one a line, for a screen reader: the result's
// description. Without a result it begins with kNoResultText and the reason.
std::string readingText(const WorkingReport& report);

} // namespace tramvelo
