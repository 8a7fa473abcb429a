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

# The sanitizer and fuzz runs come first, so that the main suite's summary closes
# the output. On a large machine (OVERLAP_JOBS jobs or more) the main suite runs
# beside them, each on half the jobs, its output held back until both end: its
# longest tests, which run alone for minutes, then add no time of their own.
OVERLAP_JOBS ?= 8
HALF_JOBS = $(shell echo $$(( ($(JOBS) + 1) / 2 )))
MAIN_SUITE = ctest --test-dir $(BUILD) --output-on-failure --timeout 600

test: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@if [ $(JOBS) -ge $(OVERLAP_JOBS) ]; then \
	  $(MAIN_SUITE) -j $(HALF_JOBS) > $(BUILD)/main-suite.log 2>&1 & suite=$$!; \
	  JOBS=$(HALF_JOBS) scripts/extra-tests $(BUILD); extra=$$?; \
	  wait $$suite; main=$$?; cat $(BUILD)/main-suite.log; \
	  [ $$extra -eq 0 ] && [ $$main -eq 0 ]; \
	else \
	  scripts/extra-tests $(BUILD) && $(MAIN_SUITE) -j $(JOBS); \
	fi

# PROGRAM=rosterwright runs the establishment tool instead of the game, PROGRAM=Plotwright the scenario editor
run: build
	@scripts/run-main $(BUILD) $(PROGRAM)

# the benchmarks are built by `make test` too, so that they never rot
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) build-*
