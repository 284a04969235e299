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

if tools/ensure-packages.sh windows; then
    cmake --preset windows-mingw >/dev/null || exit 1
    cmake --build --preset windows-mingw || exit 1
    if [ -f build/windows-mingw/CTestTestfile.cmake ]; then
        ctest --preset windows-mingw || status=1
    fi
else
    echo "Windows suite SKIPPED: MinGW-w64 or Wine is not installed (see the line above)." >&2
fi
exit $status
