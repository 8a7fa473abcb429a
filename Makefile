# Thin wrapper over CMake. `make test` and `make run` set up everything they need.
BUILD ?= build
JOBS  ?= $(shell nproc)
# One build type for every target, so that `make bench` measures what `make run` runs.
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# the sanitizer and fuzz runs first, so that the main suite's summary closes the output
test: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/extra-tests $(BUILD)
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

# PROGRAM=rosterwright runs the establishment tool instead of the game
run: build
	@scripts/run-main $(BUILD) $(PROGRAM)

# the benchmarks are built by `make test` too, so that they never rot
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) build-*
