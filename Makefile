# The two commands of the README, each doing its own set-up on a fresh Debian machine.
.PHONY: all build demo test package bench fuzz format clean

all: build

build:
	@scripts/ensure-packages.sh linux
	cmake --preset linux-sim >/dev/null
	cmake --build --preset linux-sim

# The build stays quiet (its warnings and errors still show); then the transcript, then the
# inspector's report on the co-save that the first run saved with Sigilward.
DEMO_SESSION = build/linux-sim/demo-session
demo:
	@scripts/ensure-packages.sh linux
	@cmake --preset linux-sim >/dev/null
	@cmake --build --preset linux-sim --target sigilward-demo sigilward-cosave \
		-- --no-print-directory >/dev/null
	@build/linux-sim/demo/sigilward-demo $(DEMO_SESSION)
	@echo
	@echo '== What sigilward-cosave reads in that co-save =='
	@build/linux-sim/inspector/sigilward-cosave "$(DEMO_SESSION)/Save 1 with.skse"

test:
	@scripts/run-tests.sh

bench:
	@scripts/ensure-packages.sh bench
	cmake --preset linux-sim >/dev/null
	cmake --build --preset linux-sim --target capture_bench save_files_bench
	build/linux-sim/bench/capture_bench
	build/linux-sim/bench/save_files_bench

# Fuzzes the co-save load for FUZZ_SECONDS (default ten minutes); what it finds stays in
# build/linux-fuzz: new inputs in fuzz-corpus/, a failing one as crash-* or timeout-*.
FUZZ_SECONDS ?= 600
fuzz:
	@scripts/ensure-packages.sh fuzz
	cmake --preset linux-fuzz >/dev/null
	cmake --build --preset linux-fuzz --target cosave_load_fuzzer
	ASAN_OPTIONS=detect_leaks=0 build/linux-fuzz/tests/fuzz/cosave_load_fuzzer \
		-max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
		-artifact_prefix=build/linux-fuzz/ build/linux-fuzz/fuzz-corpus tests/fuzz/corpus

# The mod's zip and, beside it, the tools zip with sigilward-cosave.exe.
package:
	@scripts/ensure-packages.sh windows
	cmake --preset windows-mingw >/dev/null
	cmake --build --preset windows-mingw --target package tools_package

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build dist
