# Thin front end to CMake. `make run` builds and starts the window on the
# shipped sample data; `make test` builds and runs every test. Both first
# install the Debian packages that are missing.
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd data && exec ../$(BUILD)/src/app/termstructure

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/termstructure_bench

clean:
	rm -rf $(BUILD)
