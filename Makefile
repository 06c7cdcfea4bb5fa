# The two commands that matter: `make run` plays the game, `make test` runs every test suite.
.PHONY: setup build game run test test-release bench windowbench release fuzz screenshots clean e2e-references format-check

# At most 8 compile jobs: the machines this runs on are shared.
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)

setup:
	@bash scripts/setup

build: setup
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# The game, its tools and its assets only (no test suite, no benchmarks).
game: setup
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS) --target quorbit_game

run: game
	./build/debug/src/quorbit $(ARGS)

test: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The same suites on the optimised build without sanitizers (CI runs both).
test-release: release
	@ctest --preset release

# libFuzzer over every fuzz target for FUZZ_SECONDS each (clang; build/fuzz); `make fuzz
# ARGS=scrdoc` runs one. Findings land in build/fuzz/findings/<target>/ (docs/testing.md).
FUZZ_SECONDS ?= 60
fuzz: setup
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (apt-get install clang)"; exit 2; }
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target quorbit_fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz $(ARGS)

bench: release
	./build/release/bench/quorbit-bench $(ARGS)

# After an intended change of a screen: the e2e scripts run on the sanitizer build and their
# screenshots become the stored references (tests/e2e/references, reduced copies).
e2e-references: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@mkdir -p tests/e2e/references
	@QUORBIT_UPDATE_SHOTS=1 ctest --preset asan -R '^e2e_'

# Every tracked C++ source as the repository's .clang-format has it.
format-check:
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The game in a real window (Xvfb, the software GL driver) against a raw SDL2 program with the same
# window, renderer and atlases: CPU share per screen, memory, start-up and level entry, the tall
# phone's frame times (tools/windowbench/windowbench.py; needs Xvfb and xdotool).
windowbench: release
	python3 tools/windowbench/windowbench.py --build build/release $(ARGS)

# The README's pictures (docs/screenshots/*.png), made by the game's automation mode.
screenshots: build
	@bash scripts/screenshots build/debug/src/quorbit

clean:
	rm -rf build
