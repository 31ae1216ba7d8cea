# Thin wrapper around CMake. The two commands a new machine needs: make demo, make test.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN := -G Ninja

.PHONY: all bootstrap test test-desktops demo demo-x11 demo-wayland bench fuzz-smoke soak install format clean

all: demo

bootstrap:
	@scripts/bootstrap

DEBUG_BUILD = cmake -S . -B $(BUILD)/debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DVENEER_SANITIZE=ON -DVENEER_WERROR=ON && cmake --build $(BUILD)/debug -j $(JOBS)
DEBUG_CTEST = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  scripts/run-tests $(BUILD)/debug --output-on-failure -j $(JOBS)

# Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, no recovery; every test,
# one line each. The Wayland tests run on KWin too when it is installed (make test-desktops).
test: bootstrap
	$(DEBUG_BUILD)
	$(DEBUG_CTEST)
	@test -x /usr/bin/kwin_wayland || echo "make test: KWin is not installed, so its Wayland" \
	  "tests were skipped; make test-desktops installs it and runs them."

# The Wayland tests on every compositor, KWin included, after installing it (some 800 packages).
test-desktops:
	@scripts/bootstrap --desktops
	$(DEBUG_BUILD)
	$(DEBUG_CTEST) -L wayland

RELEASE_OPTIONS := -DCMAKE_BUILD_TYPE=Release -DVENEER_BUILD_TESTS=OFF \
  -DVENEER_BUILD_TOOLS=ON -DVENEER_BUILD_EXAMPLES=ON

$(BUILD)/release/build.ninja:
	cmake -S . -B $(BUILD)/release $(CMAKE_GEN) $(RELEASE_OPTIONS)

# The main job: the demo player, its two skins drawn by the art program and compiled by
# veneer-skin, played on the headless desktop by its script. Prints each message the
# application receives and writes a screenshot after each step into $(BUILD)/demo.
demo: bootstrap
	cmake -S . -B $(BUILD)/release $(CMAKE_GEN) $(RELEASE_OPTIONS) > /dev/null
	cmake --build $(BUILD)/release -j $(JOBS) --target veneer-demo
	@rm -f $(BUILD)/demo/*.png
	@$(BUILD)/release/examples/player/veneer-demo --script $(BUILD)/demo

# The same player in real windows on $DISPLAY, for a person to use (VENEER_SCALE=2 doubles it).
demo-x11: bootstrap
	cmake -S . -B $(BUILD)/release $(CMAKE_GEN) $(RELEASE_OPTIONS) > /dev/null
	cmake --build $(BUILD)/release -j $(JOBS) --target veneer-demo
	VENEER_BACKEND=x11 $(BUILD)/release/examples/player/veneer-demo

# The same player in real windows on the compositor $WAYLAND_DISPLAY names, natively.
demo-wayland: bootstrap
	cmake -S . -B $(BUILD)/release $(CMAKE_GEN) $(RELEASE_OPTIONS) > /dev/null
	cmake --build $(BUILD)/release -j $(JOBS) --target veneer-demo
	VENEER_BACKEND=wayland $(BUILD)/release/examples/player/veneer-demo

# Release build with the flags a user gets; prints each operation against its peers.
BENCH_ARGS ?=
bench: bootstrap
	cmake -S . -B $(BUILD)/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DVENEER_BUILD_BENCH=ON \
	  -DVENEER_BUILD_TESTS=OFF -DVENEER_BUILD_TOOLS=OFF -DVENEER_BUILD_EXAMPLES=OFF
	cmake --build $(BUILD)/bench -j $(JOBS) --target veneer-bench
	$(BUILD)/bench/bench/veneer-bench $(BENCH_ARGS)

# Each libFuzzer target for FUZZ_SECONDS on its seeds (the example skins among them, compiled by
# veneer-skin) and regression inputs (clang, ASan, UBSan).
FUZZ_SECONDS ?= 30
fuzz-smoke: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVENEER_BUILD_FUZZ=ON -DVENEER_SANITIZE=ON -DVENEER_BUILD_TESTS=OFF \
	  -DVENEER_BUILD_TOOLS=ON -DVENEER_BUILD_EXAMPLES=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	scripts/fuzz-smoke $(BUILD)/fuzz $(FUZZ_SECONDS)

# The demo player's two skins under SOAK_EVENTS random input events, timer ticks, resizes and
# skin switches (seeded by SOAK_SEED, stopped after SOAK_SECONDS), checked after every batch for
# broken sprite lists, stray capture, leaked windows, device contexts and graphics objects and
# a growing heap (ASan, UBSan). SOAK_SKINS= (empty) soaks the test skins instead.
SOAK_EVENTS ?= 1000000
SOAK_SECONDS ?= 600
SOAK_SEED ?= 1
SOAK_SKINS ?= $(BUILD)/soak/examples/player/skins/midnight.vmk \
  $(BUILD)/soak/examples/player/skins/copper.vmk
soak: bootstrap
	cmake -S . -B $(BUILD)/soak $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVENEER_SANITIZE=ON -DVENEER_BUILD_TOOLS=ON -DVENEER_BUILD_EXAMPLES=ON
	cmake --build $(BUILD)/soak -j $(JOBS) --target veneer-soak player-skins
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(BUILD)/soak/tests/fuzz_replay/veneer-soak $(SOAK_EVENTS) $(SOAK_SECONDS) $(SOAK_SEED) $(SOAK_SKINS)

install: $(BUILD)/release/build.ninja
	cmake --build $(BUILD)/release -j $(JOBS)
	cmake --install $(BUILD)/release --prefix $(PREFIX)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
