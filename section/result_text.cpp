#include "section/result_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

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

namespace {

// |Mn| × 100 rounded to the nearest integer, ties to even, computed exactly in integers:
// |Mn| = m·2^e with an integer mantissa m < 2^53, so |Mn|·100 = 100·m·2^e, and for e < 0 a
// right shift by -e with the bits shifted out as the remainder rounds the exact product.
// 100·m < 2^60 fits. Yields nothing for e >= 0 (|Mn| >= 2^52), which the general path
// handles. x must be finite and not negative.
std::optional<std::uint64_t> roundedHundredths(double x) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    if (e >= 0) {
        return std::nullopt;
    }
    const int shift = -e;
    const std::uint64_t p = 100 * m;
    if (shift >= 64) {
        return 0; // p < 2^60, less than half of 2^shift
    }
    std::uint64_t q = p >> shift;
    const std::uint64_t rest = p & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1))) {
        ++q;
    }
    return q;
}

// The general path, for any finite value: std::to_chars rounds the exact binary value
// correctly and ignores the C locale. 400 characters hold any finite double in fixed
// notation with two decimals.
std::string formatWithToChars(double Mn, std::string_view decimalMark) {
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

} // namespace

std::string formatMoment(double Mn, std::string_view decimalMark) {
    // Every moment a section can have lies far below 2^52 kN·m: this path formats from the
    // exactly rounded hundredths, without the general conversion, which took most of the
    // time of a whole recalculation. The text is put together in a local buffer and copied
    // into the string once (it fits the string's own small buffer: no allocation).
    const auto hundredths = roundedHundredths(std::fabs(Mn));
    constexpr std::size_t kMaxMark = 16;
    if (!hundredths || decimalMark.size() > kMaxMark) {
        return formatWithToChars(Mn, decimalMark);
    }
    // Sign, a leading zero, up to 16 whole digits (below 2^52), the mark, two decimals.
    char buf[2 + 16 + kMaxMark + 2];
    char* p = buf;
    if (std::signbit(Mn) && *hundredths != 0) {
        *p++ = '-';
    }
    if (*hundredths < 1000) { // a single whole digit gets a leading zero
        *p++ = '0';
    }
    p = std::to_chars(p, buf + sizeof buf, *hundredths / 100).ptr;
    p = std::copy(decimalMark.begin(), decimalMark.end(), p);
    const auto cents = static_cast<unsigned>(*hundredths % 100);
    *p++ = static_cast<char>('0' + cents / 10);
    *p++ = static_cast<char>('0' + cents % 10);
    return std::string(buf, p);
}

} // namespace tramvelo
