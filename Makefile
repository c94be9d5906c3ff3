# Entry points. `make test` and `make run` install what is missing, configure and build.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run clean format bench

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The program runs in a working directory of its own under the build tree, seeded with the
# delivered parameter file, so a run never rewrites the repository's copy.
run: build
	@mkdir -p $(BUILD)/run
	@test -e $(BUILD)/run/default.txt || cp assets/default.txt $(BUILD)/run/default.txt
	cd $(BUILD)/run && $(abspath $(BUILD))/bin/tramvelo

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)

# Benchmarks, in a Release build of their own. BENCH_SHORT=1 (or CI=true) runs a few
# iterations only, to check that they build and run. BENCH_XVFB=1 runs them on an X server
# (Xvfb) instead of Qt's offscreen platform.
BENCH_BUILD ?= build-bench
BENCH_RUN = $(if $(BENCH_XVFB),xvfb-run -a env QT_QPA_PLATFORM=xcb,env)
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTRAMVELO_WITH_BENCH=ON \
		-DTRAMVELO_WITH_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target tramvelo-bench
	$(BENCH_RUN) BENCH_SHORT=$(BENCH_SHORT) $(BENCH_BUILD)/bench/tramvelo-bench

# Fuzzing: a clang build of the libraries and the libFuzzer targets in fuzz/, each run for
# FUZZ_SECONDS. Fails when a target finds a crash or a broken property.
.PHONY: fuzz sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTRAMVELO_WITH_GUI=OFF -DTRAMVELO_WITH_TESTS=OFF -DTRAMVELO_WITH_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer. Leaks inside
# the toolkit's own libraries are suppressed by tools/lsan.supp; any other report fails.
SANITIZE_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp

sanitize:
	$(SANITIZER_ENV) $(MAKE) test BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS=-DTRAMVELO_SANITIZE=ON
