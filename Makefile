# Entry points. `make test` and `make run` install what is missing, configure and build.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run clean format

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
