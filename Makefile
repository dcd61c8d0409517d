# Two entry points for a fresh machine: `make run` and `make test`; the rest are habits of the house.
BUILD ?= build
JOBS ?= $(shell nproc)
SOURCES = $(shell git ls-files '*.cpp' '*.h')

WEB_OBJ ?= build-web-obj
# Debian's Emscripten: its JavaScript optimiser needs Debian's acorn, and its tools Debian's Python.
EMENV = NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= content preferences settings script json mesh

.PHONY: setup configure build run test bench fuzz asan release package format format-check clean web serve

setup:
	./scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	BUILD=$(BUILD) ./scripts/run-game

test: build web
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

# The web build: a static folder, build-web/, that any web server can host.
web: setup
	$(EMENV) emcmake cmake -S app/web -B $(WEB_OBJ) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_WEB_OUT=$(CURDIR)/build-web
	$(EMENV) cmake --build $(WEB_OBJ) -j $(JOBS)
	@echo "build-web/: $$(du -sh build-web | cut -f1); served compressed: $$(cat build-web/index.wasm build-web/index.js build-web/index.data | gzip -6 | wc -c | numfmt --to=iec) (wasm + JS + data)"

# Serves build-web/ on port 8080 (PORT=N for another) and prints the addresses to open.
serve: web
	./scripts/serve-web build-web --port $(or $(PORT),8080)

# Each fuzz target for FUZZ_SECONDS on a clang build of its own; a finding fails the run.
fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DGK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	./scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(WEB_OBJ) build-web $(FUZZ_BUILD)
