# Two entry points for a fresh machine: `make run` and `make test`; the rest are habits of the house.
BUILD ?= build
JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: setup configure build run test bench asan release package format format-check clean

setup:
	./scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	BUILD=$(BUILD) ./scripts/run-game

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bin/bench_*; do $$b; done

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The -O3 build with warnings as errors and no precompiled headers, in build-release/.
release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The Debian package of the game and its content: build-release/gravelkid_<version>_<arch>.deb.
package: release
	./scripts/setup dpkg-dev file
	cd build-release && cpack -G DEB

format:
	./scripts/setup clang-format
	clang-format -i $(SOURCES)

format-check:
	./scripts/setup clang-format
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD)
