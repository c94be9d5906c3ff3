#pragma once

namespace tramvelo {

// The whole program: creates the application and the window hidden, runs the load
// handling (reading "default.txt" from the working directory), shows the window and runs
// the event loop. A load failure shows its error message and returns 1 without ever
// showing the window; a later failure ends the loop with 1. Reads no option and no
// environment variable of its own. Does not throw.
int runTramvelo(int& argc, char** argv) noexcept;

} // namespace tramvelo
