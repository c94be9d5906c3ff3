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
