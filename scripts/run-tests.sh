#!/usr/bin/env bash
# Builds and runs every test: the 32-bit Linux suite, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzzers' corpora and a few seconds of fuzzing each, the plug-in
# compiled for the Visual Studio ABI with its objects checked, then the Windows suite under Wine.
# Exits non-zero when any test failed.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
run_preset() {  # configure, build and test one preset; a failed build fails the whole run
    cmake --preset "$1" >/dev/null || exit 1
    cmake --build --preset "$1" || exit 1
    ctest --preset "$1" || status=1
}

scripts/ensure-packages.sh linux || exit 1
run_preset linux-sim
run_preset linux-sim-asan

scripts/ensure-packages.sh fuzz || exit 1
run_preset linux-fuzz

scripts/ensure-packages.sh msvc-abi || exit 1
run_preset windows-msvc-abi

# The Windows suite: Sigilward.dll under Wine. CI sets SIGILWARD_REQUIRE_WINDOWS=1 so that a
# machine that cannot have Wine fails instead of skipping.
if scripts/ensure-packages.sh windows; then
    run_preset windows-mingw
elif [ "${SIGILWARD_REQUIRE_WINDOWS:-0}" = 1 ]; then
    echo "Windows suite FAILED to start: MinGW-w64 or Wine could not be installed (see above)." >&2
    status=1
else
    echo "Windows suite SKIPPED: MinGW-w64 or Wine is not installed (see the lines above);" \
        "only the Linux suites ran." >&2
fi
exit $status
