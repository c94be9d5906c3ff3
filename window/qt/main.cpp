#include "window/qt/program.h"

int main(int argc, char** argv) {
    return tramvelo::tramveloMain(argc, argv);
}
