# The two set-up commands of the README wrap these targets.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run tessaplan test fuzz bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DLUMIVOX_WERROR=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run-qw5 $(BUILD)

tessaplan: build
	mkdir -p "$${LUMIVOX_WORK_DIR:-$$HOME/.local/share/lumivox}" && cd "$${LUMIVOX_WORK_DIR:-$$HOME/.local/share/lumivox}" && exec "$(CURDIR)/$(BUILD)/src/tessaplan/Tessaplan"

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
