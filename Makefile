# Thin front end to CMake. `make run` builds the two programs alone (the
# window first, then termfit; the libraries they link, no tests or
# benchmarks) and starts the window on the shipped sample data; `make test`
# builds and runs every test and lists the tests skipped, with their reasons;
# `make install` puts both programs, their man pages and the sample data
# under $(PREFIX) (~/.local, no root needed); `make package`
# builds the Debian package from a Release build in $(PACKAGE_BUILD), and
# `make check-package` checks it with lintian and desktop-file-validate.
# All first install the Debian packages that are missing.
BUILD ?= build
PACKAGE_BUILD ?= build-package
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local
# Debian's compiler and linker flags with every hardening feature.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

.PHONY: deps configure build build-window build-programs run test install bench package check-package clean

deps:
	@./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-window: configure
	cmake --build $(BUILD) -j $(JOBS) --target termstructure

build-programs: build-window
	cmake --build $(BUILD) -j $(JOBS) --target termfit termfit-draw

run: build-programs
	@echo "termfit is $(BUILD)/tools/termfit/termfit (make install puts it in $(PREFIX)/bin)"
	cd data && exec ../$(BUILD)/src/app/termstructure

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; ./tools/skipped-tests.sh $(BUILD); exit $$status

install: build-programs
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	$(BUILD)/bench/termstructure_bench

package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTS_BENCHMARKS=OFF $(CMAKE_ARGS) \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

check-package: package
	@./tools/install-deps.sh lintian desktop-file-utils
	./tools/check-package.sh $(PACKAGE_BUILD)/termstructure_*.deb

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)
