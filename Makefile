# The two set-up commands of the README wrap these targets.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: deps configure build run tessaplan install test fuzz bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DLUMIVOX_WERROR=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run-qw5 $(BUILD)

tessaplan: build
	scripts/run-qw5 $(BUILD) Tessaplan

# Installs under PREFIX (DESTDIR is honoured): bin/lumivox and bin/tessaplan
# start the programs in the user's data folder.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The formatting is checked first, then every fuzz target runs a short while
# on its corpus; then every test.
test: build
	scripts/check-format
	FUZZ_SECONDS=$${FUZZ_SECONDS:-10} scripts/fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

fuzz: deps
	scripts/fuzz

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOX_BENCH=ON -DLUMIVOX_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	scripts/bench build-bench

clean:
	rm -rf $(BUILD)
