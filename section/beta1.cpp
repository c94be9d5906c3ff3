#include "section/beta1.h"

namespace tramvelo {

double Beta1(double fc) noexcept {
    if (fc <= 30) {
        return 0.85;
    }
    if (fc > 58) {
        return 0.65;
    }
    // Evaluated as written, so that 37 and 44 MPa give 0.80 and 0.75 to the last bit.
    return 0.85 - ((fc - 30) * 0.05) / 7;
}

} // namespace tramvelo
