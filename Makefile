# Convenience wrapper around CMake presets. Each target installs what is missing first.
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: setup run test tsan bench build-dev build-release build-tsan format clean

setup:
	@bash scripts/setup

build-release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-dev: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build-release
	./build/release/quillfray $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)

build-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)

# The threaded test suites (names with "Threads") under ThreadSanitizer.
tsan: build-tsan
	TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -R Threads -j $(JOBS)

bench: build-release
	./build/release/qf_bench $(ARGS)

format:
	find engine core combat battlefield ads economy ui tutorial startup app tests bench \
	    \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf build
