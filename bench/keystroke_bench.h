#pragma once

class QWidget;

namespace tramvelo::bench {

// Registers the keystroke benchmarks: "keystroke/floor", a bare line edit that writes the
// file, always; "keystroke/ours" on the calculator's shown window when one is given. The
// window must outlive the benchmark run, and the working directory must hold the delivered
// parameter file.
void registerKeystrokeBenchmarks(QWidget* calculatorWindow);

} // namespace tramvelo::bench
