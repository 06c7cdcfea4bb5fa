# The two commands that matter: `make run` plays the game, `make test` runs every test suite.
.PHONY: setup build run test bench debug release clean

# At most 8 compile jobs: the machines this runs on are shared.
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)

setup:
	@bash scripts/setup

build: setup
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

run: build
	./build/debug/src/quorbit $(ARGS)

test: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

bench: release
	./build/release/bench/quorbit-bench $(ARGS)

clean:
	rm -rf build
