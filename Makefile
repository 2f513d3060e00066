# Two entry points: `make run` plays, `make test` builds and runs every test.
BUILD ?= build
TYPE  ?= Release
JOBS  ?= $(shell nproc)
ARGS  ?=
# Warnings stop every build made from here (the tree builds clean with g++ and clang-14);
# `make WERROR=OFF ...` for a quick experiment.
WERROR ?= ON

.PHONY: all setup configure build run test test-lossy sanitize fuzz bench install deb clean

all: build

setup:
	@tools/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
		-DWHEELIE_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

run: build
	@$(BUILD)/apps/wheelie/wheelie $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The online race over a line that loses a fifth of its packets (a UDP relay in the test).
test-lossy: build
	@cd $(BUILD) && ctest --output-on-failure -L lossy

# Every test once more under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build tree.
# The headless tests check for leaks with no suppressions. The Xvfb tests run without the leak
# check: the GL driver is unloaded before it runs, so the driver's process-lifetime allocations
# show up with no module name a suppression could match. Memory errors and undefined behaviour on
# our GL path are still caught there. The journeys (label play) press keys on the wall clock and wait
# for what a player would see, with waits set for the game at its own speed; they run in `make test`
# only, not against the slower instrumented build.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Release -DWHEELIE_SANITIZE=ON -DWHEELIE_WERROR=$(WERROR) \
		-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
	@$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -LE 'xvfb|lossy'
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ASAN_OPTIONS=detect_leaks=0:check_initialization_order=1 ctest --output-on-failure -L xvfb -LE play

# Every fuzz target (fuzz/) for FUZZ_SECONDS each, built by clang with libFuzzer, ASan and UBSan
# in its own build tree (asserts on); fuzz/run says the executions and findings per target. The g++ trees are
# not touched. `make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS=replay FUZZ_FLAGS=-fork=4` for a long look at one.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_FLAGS ?=
FUZZ_CXX ?= clang++-14
FUZZ_CC ?= clang-14

fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWHEELIE_FUZZ=ON -DWHEELIE_WERROR=$(WERROR) \
		-DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
		-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers -- --no-print-directory
	@FUZZ_FLAGS='$(FUZZ_FLAGS)' fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# `make install PREFIX=DIR` (default /usr/local); DESTDIR stages it as packagers expect.
PREFIX ?= /usr/local
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in build/ (wheelie_VERSION_ARCH.deb).
deb: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
