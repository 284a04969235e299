# The two commands of the README, each doing its own set-up on a fresh Debian machine.
.PHONY: all build demo test package bench format clean

all: build

build:
	@tools/ensure-packages.sh linux
	cmake --preset linux-sim >/dev/null
	cmake --build --preset linux-sim

demo: build
	build/linux-sim/tools/sigilward-demo build/linux-sim/demo-session

test:
	@tools/run-tests.sh

bench:
	@tools/ensure-packages.sh bench
	cmake --preset linux-sim >/dev/null
	cmake --build --preset linux-sim --target capture_bench
	build/linux-sim/bench/capture_bench

package:
	@tools/ensure-packages.sh windows
	cmake --preset windows-mingw >/dev/null
	cmake --build --preset windows-mingw --target package

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build dist
