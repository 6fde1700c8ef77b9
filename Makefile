# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build run test fuzz sanitize bench package clean

all: build

setup:
	@bash tools/install-deps.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run.sh $(BUILD)

# The fuzzers and the sanitizer builds run first, so that CTest's summary
# closes the output.
test: build
	@bash tools/run-fuzzers.sh
	@bash tools/run-sanitizers.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: setup
	@bash tools/run-fuzzers.sh

# AddressSanitizer + UndefinedBehaviorSanitizer over every test (build-asan/),
# ThreadSanitizer over the threaded ones (build-tsan/).
sanitize: setup
	@bash tools/run-sanitizers.sh

bench: build
	@bash tools/run-benchmarks.sh $(BUILD)

# A Debian package of the program: $(BUILD)/rssscroda_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) build-fuzz build-asan build-tsan
