#include "section/result_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tramvelo {

std::string_view statusText(FailureMode mode) noexcept {
    switch (mode) {
    case FailureMode::UnderReinforced:
        return "Under-Reinforced Section";
    case FailureMode::OverReinforced:
        return "Over-Reinforced - WARNING !";
    }
    return {};
}

std::string formatMoment(double Mn, std::string_view decimalMark) {
    // std::to_chars rounds the exact binary value correctly (ties to even) and ignores the
    // C locale. 400 characters hold any finite double in fixed notation with two decimals.
    char buf[400];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(Mn), std::chars_format::fixed, 2);
    if (ec != std::errc{}) {
        return {};
    }
    const std::string_view digits(buf, static_cast<std::size_t>(end - buf));
    const auto point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view hundredths = digits.substr(point + 1);

    std::string text;
    text.reserve(digits.size() + decimalMark.size() + 2);
    // A value that rounds to zero is shown without a sign.
    if (std::signbit(Mn) && digits.find_first_not_of("0.") != std::string_view::npos) {
        text += '-';
    }
    if (whole.size() < 2) {
        text += '0';
    }
    text += whole;
    text += decimalMark;
    text += hundredths;
    return text;
}

} // namespace tramvelo
