#include "window/qt/program.h"

int main(int argc, char** argv) {
    return tramvelo::runTramvelo(argc, argv);
}
