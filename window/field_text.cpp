#include "window/field_text.h"

#include "params/decimal_text.h"

namespace tramvelo {

double readLeadingNumber(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            compact += c;
        }
    }
    const std::size_t length = numberPrefixLength(compact, ExponentLetters::EOrBasicD);
    if (length == 0) {
        return 0;
    }
    return convertNumber(std::string_view(compact).substr(0, length)).value;
}

std::string formatPlainNumber(double v) {
    return formatDecimal(v, 15);
}

} // namespace tramvelo
