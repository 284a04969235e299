# The two commands of the README, each doing its own set-up on a fresh Debian machine.
.PHONY: all build demo test check expected-reports web package bench fuzz format clean

JOBS := $(shell nproc 2>/dev/null || echo 2)

all: build

build:
	@scripts/ensure-packages.sh linux
	cmake --preset linux-sim >/dev/null
	cmake --build --preset linux-sim --parallel $(JOBS) -- --no-print-directory

# The build stays quiet (its warnings and errors still show); then the transcript, then what
# sigilward-cosave reads in each save the first run made, named from the game's Data folder the
# session holds: with Sigilward, whose co-save keeps the sword's and the ring's enchantments, and
# without it, whose enchantments nothing keeps; then the first named as a German player's game
# names it.
DEMO_SESSION = build/linux-sim/demo-session
demo:
	@scripts/ensure-packages.sh linux
	@cmake --preset linux-sim >/dev/null
	@cmake --build --preset linux-sim --parallel $(JOBS) --target sigilward-demo sigilward-cosave \
		-- --no-print-directory >/dev/null
	@build/linux-sim/demo/sigilward-demo $(DEMO_SESSION)
	@echo
	@echo '== What sigilward-cosave reads in the save made with Sigilward, named from the game'"'"'s Data folder =='
	@build/linux-sim/inspector/sigilward-cosave --data "$(DEMO_SESSION)/Data" \
		"$(DEMO_SESSION)/Save 1 with.ess"
	@echo
	@echo '== What sigilward-cosave reads in the save made without it =='
	@build/linux-sim/inspector/sigilward-cosave --data "$(DEMO_SESSION)/Data" \
		"$(DEMO_SESSION)/Save 1 without.ess"
	@echo
	@echo '== The save made with Sigilward, named from a German player'"'"'s Data folder =='
	@build/linux-sim/inspector/sigilward-cosave --data "$(DEMO_SESSION)/German game/Data" \
		"$(DEMO_SESSION)/Save 1 with.ess"

test:
	@scripts/run-tests.sh

# The Linux suite alone, for the loop of changing and testing.
check:
	@scripts/run-tests.sh linux-sim

# Writes anew the whole text reports the tests keep in tests/inspector/expected/ (the demo's
# two saves and a damaged pair), after a change of the report; then shows what changed.
expected-reports:
	@scripts/ensure-packages.sh linux
	@cmake --preset linux-sim >/dev/null
	@cmake --build --preset linux-sim --parallel $(JOBS) --target expected_reports_test \
		sigilward-demo sigilward-cosave -- --no-print-directory >/dev/null
	@SIGILWARD_WRITE_EXPECTED=1 build/linux-sim/tests/inspector/expected_reports_test
	@git --no-pager diff --stat -- tests/inspector/expected

# The plug-in's and sigilward-cosave's benchmarks, then the page in headless Chromium beside
# sigilward-cosave on the same save pairs.
BENCH_SAVES = build/linux-sim/bench-saves
bench: web
	@scripts/ensure-packages.sh bench
	@scripts/ensure-packages.sh web-test
	cmake --preset linux-sim >/dev/null
	cmake --build --preset linux-sim --parallel $(JOBS) \
		--target capture_bench save_files_bench data_files_bench write_bench_saves sigilward-cosave \
		-- --no-print-directory
	build/linux-sim/bench/capture_bench
	build/linux-sim/bench/save_files_bench
	mkdir -p $(BENCH_SAVES)
	build/linux-sim/bench/write_bench_saves $(BENCH_SAVES)
	build/linux-sim/bench/data_files_bench build/linux-sim/inspector/sigilward-cosave $(BENCH_SAVES)
	/usr/bin/python3 bench/page_bench.py build/web/sigilward-cosave.html \
		build/linux-sim/inspector/sigilward-cosave $(BENCH_SAVES)

# Fuzzes the co-save load through the plug-in for FUZZ_SECONDS (default ten minutes), or one of
# the inspector's readers with FUZZER=gamesave_reader_fuzzer, cosave_reader_fuzzer or
# datafile_reader_fuzzer; what it
# finds stays in build/linux-fuzz: new inputs in the fuzzer's corpus folder there, a failing one
# as crash-* or timeout-*.
FUZZ_SECONDS ?= 600
FUZZER ?= cosave_load_fuzzer
FUZZ_FOUND_cosave_load_fuzzer = build/linux-fuzz/fuzz-corpus
FUZZ_SEEDS_cosave_load_fuzzer = tests/fuzz/corpus
FUZZ_FOUND_gamesave_reader_fuzzer = build/linux-fuzz/gamesave_reader_fuzzer-corpus
FUZZ_SEEDS_gamesave_reader_fuzzer = tests/fuzz/gamesave_reader_corpus
FUZZ_FOUND_cosave_reader_fuzzer = build/linux-fuzz/cosave_reader_fuzzer-corpus
FUZZ_SEEDS_cosave_reader_fuzzer = tests/fuzz/corpus
FUZZ_FOUND_datafile_reader_fuzzer = build/linux-fuzz/datafile_reader_fuzzer-corpus
FUZZ_SEEDS_datafile_reader_fuzzer = tests/fuzz/datafile_reader_corpus
fuzz:
	@test -n "$(FUZZ_SEEDS_$(FUZZER))" || \
		{ echo "FUZZER is cosave_load_fuzzer, gamesave_reader_fuzzer, cosave_reader_fuzzer or datafile_reader_fuzzer"; exit 2; }
	@scripts/ensure-packages.sh fuzz
	cmake --preset linux-fuzz >/dev/null
	cmake --build --preset linux-fuzz --parallel $(JOBS) --target $(FUZZER) -- --no-print-directory
	mkdir -p $(FUZZ_FOUND_$(FUZZER))
	ASAN_OPTIONS=detect_leaks=0 build/linux-fuzz/tests/fuzz/$(FUZZER) \
		-max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
		-artifact_prefix=build/linux-fuzz/$(FUZZER)- $(FUZZ_FOUND_$(FUZZER)) $(FUZZ_SEEDS_$(FUZZER))

# sigilward-cosave.html: the inspector as one page that runs in the browser, from the disk or any
# static host (build/web/sigilward-cosave.html).
web:
	@scripts/ensure-packages.sh web
	cmake --preset web >/dev/null
	cmake --build --preset web --parallel $(JOBS) --target sigilward_cosave_page \
		-- --no-print-directory
	@echo "wrote build/web/sigilward-cosave.html"

# The mod's zip and, beside it, the tools zip with sigilward-cosave.exe and the page.
package: web
	@scripts/ensure-packages.sh windows
	cmake --preset windows-mingw >/dev/null
	cmake --build --preset windows-mingw --parallel $(JOBS) --target package tools_package \
		-- --no-print-directory

format:
	@scripts/ensure-packages.sh format
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build dist
