#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input. A violation prints what failed and aborts,
// which libFuzzer records as a crash and saves the input that caused it.
#define FUZZ_REQUIRE(cond)                                                                         \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// An ASCII decimal digit, whatever the C locale says.
inline bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}
