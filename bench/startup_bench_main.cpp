// The calculator's start-up exactly as the shipped program does it; the first-paint probe
// linked in beside it reports the first paint and quits.

#include "window/qt/program.h"

int main(int argc, char** argv) {
    return tramvelo::runTramvelo(argc, argv);
}
