# SPDX-License-Identifier: MIT
# The two commands of the README: `make run` and `make test`. Everything else is for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
# CI turns warnings into errors; a user's build only shows them.
ifneq ($(CI),)
WERROR := ON
else
WERROR := OFF
endif

.PHONY: all deps configure build run test package check-asan fuzz bench install format clean

all: build

deps:
	@scripts/install-deps

# Configure runs every time: it is cheap, and so CI=1 or new CMAKE_FLAGS reach an existing build.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DZBORNIK_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory -s

run: build
	@$(BUILD)/zbornik

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# build/zbornik_<version>_<arch>.deb, then Debian's own check of it when lintian is there.
package: build
	@cmake --build $(BUILD) --target package -- --no-print-directory -s
	@deb=$$(ls -t $(BUILD)/zbornik_*.deb | head -n 1); \
	if command -v lintian >/dev/null 2>&1; then \
		echo "lintian $$deb"; lintian "$$deb"; \
	fi

# The unit tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
check-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZBORNIK_SANITIZE=ON -DZBORNIK_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) -- --no-print-directory -s
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -E 'e2e_window|desktop_entry|package_'

FUZZ_SECONDS ?= 30
# Each fuzz target for FUZZ_SECONDS, from the seeds in tests/fuzz/; what it finds stays in build-fuzz/.
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZBORNIK_GUI=OFF -DZBORNIK_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_image fuzz_hexreader -- --no-print-directory -s
	@for t in image hexreader; do \
		mkdir -p build-fuzz/corpus/$$t build-fuzz/crashes; \
		echo "== fuzz_$$t, $(FUZZ_SECONDS) s"; \
		build-fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
			-artifact_prefix=build-fuzz/crashes/$$t- build-fuzz/corpus/$$t tests/fuzz/$$t \
			>build-fuzz/fuzz_$$t.log 2>&1; status=$$?; tail -n 8 build-fuzz/fuzz_$$t.log; \
		[ $$status -eq 0 ] || { echo "fuzz_$$t failed: see build-fuzz/fuzz_$$t.log"; exit 1; }; \
	done

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks -- --no-print-directory -s
	@scripts/run-benchmarks $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

format: configure
	cmake --build $(BUILD) --target format

clean:
	rm -rf $(BUILD) build-asan build-fuzz
