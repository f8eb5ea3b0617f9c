# Thin wrapper over CMake: `make run` compiles the example game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test package clean

all: build

# Every package the build and the tests need, installed when missing (tools/install-deps).
deps:
	tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd examples && printf '\n\n' | ../$(BUILD)/zyk C CAVE

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Debian package zyk_VERSION_ARCH.deb and the editor extension's .vsix, in build-package.
package: deps
	tools/make-package build-package $(JOBS)

clean:
	rm -rf $(BUILD)
