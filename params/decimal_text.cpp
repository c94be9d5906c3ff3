#include "params/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace tramvelo {
namespace {

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

bool isExponentLetter(char c, ExponentLetters letters) noexcept {
    if (c == 'e' || c == 'E') {
        return true;
    }
    return letters == ExponentLetters::EOrBasicD && (c == 'd' || c == 'D');
}

// Whether a number whose conversion ran out of range was too large (as opposed to too
// small): compares the position of its first significant digit plus its exponent.
bool isOverflow(std::string_view text) noexcept {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    long long position = 0; // decimal exponent of the first significant digit, plus one
    bool seenSignificant = false;
    bool afterPoint = false;
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            afterPoint = true;
        } else if (!seenSignificant && text[i] == '0') {
            if (afterPoint) {
                --position;
            }
        } else {
            seenSignificant = true;
            if (!afterPoint) {
                ++position;
            }
        }
    }
    long long exponent = 0;
    if (i < text.size()) { // exponent letter
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        for (; i < text.size(); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), LLONG_MAX / 100);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    return position + exponent > 0;
}

// Whether rounded digits lie beyond the largest double, so that they would not read back.
bool readsOutOfRange(const char* first, const char* last) noexcept {
    double ignored = 0;
    return std::from_chars(first, last, ignored).ec == std::errc::result_out_of_range;
}

} // namespace

std::string spellDecimal(double v, int significantDigits) {
    // Scientific digits first ("d.ddde+XX"), then laid out plain where that is reasonable.
    char sci[64];
    const auto conv = significantDigits > 0
                          ? std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific,
                                          std::clamp(significantDigits, 1, 17) - 1)
                          : std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    if (conv.ec != std::errc{}) {
        return {};
    }
    std::string_view text(sci, static_cast<std::size_t>(conv.ptr - sci));
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const auto ePos = text.find('e');
    if (ePos == std::string_view::npos) { // inf or nan: not ours to spell
        return std::string(sci, conv.ptr);
    }
    std::string digits;
    for (char c : text.substr(0, ePos)) {
        if (c != '.') {
            digits += c;
        }
    }
    // Rounding the largest doubles to fewer digits can round past the largest double
    // (1.79769313486232E+308): only then keep the digits of the shortest spelling and cut.
    if (significantDigits > 0 && readsOutOfRange(sci, conv.ptr)) {
        char full[32];
        const auto all = std::to_chars(full, full + sizeof full, v, std::chars_format::scientific);
        digits.clear();
        for (const char* c = full; c != all.ptr && *c != 'e'; ++c) {
            if (*c >= '0' && *c <= '9') {
                digits += *c;
            }
        }
        digits.resize(std::min(digits.size(), static_cast<std::size_t>(significantDigits)));
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    const std::string_view expText = text.substr(ePos + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0),
                    expText.data() + expText.size(), exponent);

    std::string out;
    if (negative) {
        out += '-';
    }
    if (digits == "0") {
        out += '0';
    } else if (exponent >= 15 || exponent < -5) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += expText;
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= wholeDigits) {
            out += digits;
            out.append(wholeDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, wholeDigits);
            out += '.';
            out.append(digits, wholeDigits);
        }
    }
    return out;
}

std::size_t numberPrefixLength(std::string_view s, ExponentLetters letters) noexcept {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    bool mantissaDigit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            mantissaDigit = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!mantissaDigit) {
        return 0;
    }
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < s.size() && isExponentLetter(s[i], letters)) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

ParsedNumber convertNumber(std::string_view text) {
    // from_chars takes neither a leading "+" nor a "D" exponent: normalise a copy if needed.
    std::string normalised;
    if (text.find_first_of("+dD") != std::string_view::npos) {
        normalised.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (i == 0 && c == '+') {
                continue;
            }
            normalised += (c == 'd' || c == 'D') ? 'e' : c;
        }
        text = normalised;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        const bool negative = !text.empty() && text.front() == '-';
        if (isOverflow(text)) {
            constexpr double inf = std::numeric_limits<double>::infinity();
            return {negative ? -inf : inf, NumberRange::Overflow};
        }
        return {negative ? -0.0 : 0.0, NumberRange::Underflow};
    }
    return {value, NumberRange::Finite};
}

std::optional<double> parseFileNumber(std::string_view text) {
    if (text.empty() || numberPrefixLength(text, ExponentLetters::E) != text.size()) {
        return std::nullopt;
    }
    const ParsedNumber n = convertNumber(text);
    if (n.range != NumberRange::Finite) {
        return std::nullopt;
    }
    return n.value;
}

} // namespace tramvelo
