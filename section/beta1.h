#pragma once

namespace tramvelo {

// Depth factor β1 of the equivalent rectangular stress block (a = β1·c) for a concrete
// strength fc in MPa: 0.85 up to 30 MPa inclusive, falling by 0.05 per 7 MPa above that,
// and 0.65 above 58 MPa. At exactly 58 MPa the sloping rule applies and yields 0.65 up to
// the last bit of rounding.
//
// Pure; does not throw, does not allocate. A NaN fc falls through to the sloping rule and
// gives NaN, which the section analysis rejects.
double Beta1(double fc) noexcept;

} // namespace tramvelo
