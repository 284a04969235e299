#!/usr/bin/env bash
# Builds and runs every test: the 32-bit Linux suite, then the Windows suite under Wine.
# Exits non-zero when any test failed.
set -uo pipefail
cd "$(dirname "$0")/.."

tools/ensure-packages.sh linux || exit 1
cmake --preset linux-sim >/dev/null || exit 1
cmake --build --preset linux-sim || exit 1

status=0
ctest --preset linux-sim || status=1

# The Windows suite: Sigilward.dll under Wine. CI sets SIGILWARD_REQUIRE_WINDOWS=1 so that a
# machine that cannot have Wine fails instead of skipping.
if tools/ensure-packages.sh windows; then
    cmake --preset windows-mingw >/dev/null || exit 1
    cmake --build --preset windows-mingw || exit 1
    ctest --preset windows-mingw || status=1
elif [ "${SIGILWARD_REQUIRE_WINDOWS:-0}" = 1 ]; then
    echo "Windows suite FAILED to start: MinGW-w64 or Wine could not be installed (see above)." >&2
    status=1
else
    echo "Windows suite SKIPPED: MinGW-w64 or Wine is not installed (see the lines above);" \
        "only the Linux suite ran." >&2
fi
exit $status
