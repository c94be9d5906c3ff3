#pragma once

#include <QWidget>
#include <functional>

namespace tramvelo {

// The whole program: creates the application and the window hidden, runs the load
// handling (reading "default.txt" from the working directory), shows the window and runs
// the event loop. A load failure shows its error message and returns 1 without ever
// showing the window; a later failure ends the loop with 1. afterShow, when given, is
// called once with the window right after it was shown, before the event loop starts.
// Reads no option and no environment variable of its own. Does not throw.
int tramveloMain(int& argc, char** argv, const std::function<void(QWidget&)>& afterShow = {});

// The same with an application that already exists (tramveloMain creates it).
int runTramvelo(const std::function<void(QWidget&)>& afterShow = {});

} // namespace tramvelo
