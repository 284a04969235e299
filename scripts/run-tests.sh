#!/usr/bin/env bash
# Builds and runs the test suites, one line each while it runs, then one table and the line
# "N passed, N failed". Each suite's whole build and ctest output goes to build/test-logs/;
# only the build's warnings and errors, and ctest's failures whole, are shown here.
#   run-tests.sh           every suite: the 32-bit Linux suite, the same under AddressSanitizer
#                          and UBSan, the fuzzers' corpora and a few seconds of fuzzing each,
#                          the plug-in compiled for the Visual Studio ABI with its objects
#                          checked, the Windows suite under Wine, then the page in the
#                          browser: its module under node and the page in headless Chromium
#   run-tests.sh SUITE...  only those (make check runs linux-sim)
# Exits non-zero when any suite failed to build or any test failed.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
logs=build/test-logs
mkdir -p "$logs"

suites=("$@")
[ ${#suites[@]} -ne 0 ] || suites=(linux-sim linux-sim-asan linux-fuzz windows-msvc-abi windows-mingw web)

# The Debian packages each suite needs.
package_set() {
    case "$1" in
        linux-sim | linux-sim-asan) echo linux ;;
        linux-fuzz) echo fuzz ;;
        windows-msvc-abi) echo msvc-abi ;;
        windows-mingw) echo wine ;;
        web) echo web-test ;;
    esac
}

rows=()
total_passed=0
total_failed=0
status=0

# What a build printed that matters: its warnings and errors.
show_build_problems() {
    grep -E 'warning:|error:|Error [0-9]+|undefined reference|CMake Error|No rule to make' "$1" |
        head -n 60
}

# ctest's failing tests with their output, as ctest printed them, and its list of failures.
show_test_failures() {
    awk '/\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout|\*\*\*Not Run|Not Run/ { on = 1 }
         on && /^ *Start +[0-9]+:/ { on = 0 }
         on && /tests passed, / { on = 0 }
         on { print }
         /^The following tests FAILED:/ { list = 1 }
         list { print }' "$1"
}

run_suite() {
    local suite=$1 log="$logs/$1.log" start=$SECONDS
    : >"$log"
    echo "$suite: building and testing (log: $log)"
    if ! scripts/ensure-packages.sh "$(package_set "$suite")" >>"$log" 2>&1; then
        if [ "$suite" = windows-mingw ] && [ "${SIGILWARD_REQUIRE_WINDOWS:-0}" != 1 ]; then
            echo "  SKIPPED: MinGW-w64 or Wine is not installed (see $log); the Linux suites ran."
            rows+=("$suite|-|-|-|skipped: no MinGW-w64 or Wine")
            return
        fi
        cat "$log" >&2
        rows+=("$suite|-|-|$((SECONDS - start))|packages missing, see $log")
        status=1
        return
    fi
    if ! { cmake --preset "$suite" && cmake --build --preset "$suite" --parallel "$jobs" \
        -- --no-print-directory; } >>"$log" 2>&1; then
        show_build_problems "$log"
        rows+=("$suite|-|-|$((SECONDS - start))|build failed, see $log")
        status=1
        return
    fi
    show_build_problems "$log"
    local ctest_log="$logs/$suite.ctest.log"
    ctest --preset "$suite" --parallel "$jobs" --output-on-failure >"$ctest_log" 2>&1
    local ctest_status=$?
    cat "$ctest_log" >>"$log"
    rm -f "$ctest_log"
    local summary tests failed
    summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    tests=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    if [ -z "$summary" ]; then
        tail -n 20 "$log"
        rows+=("$suite|-|-|$((SECONDS - start))|ctest gave no summary, see $log")
        status=1
        return
    fi
    local note=""
    if [ "$ctest_status" -ne 0 ] || [ "$failed" -ne 0 ]; then
        show_test_failures "$log"
        note="see $log"
        status=1
    fi
    rows+=("$suite|$tests|$failed|$((SECONDS - start))|$note")
    total_passed=$((total_passed + tests - failed))
    total_failed=$((total_failed + failed))
}

for suite in "${suites[@]}"; do
    case "$suite" in
        linux-sim | linux-sim-asan | linux-fuzz | windows-msvc-abi | windows-mingw | web)
            run_suite "$suite" ;;
        *) echo "run-tests.sh: no suite '$suite'" >&2; exit 2 ;;
    esac
done

echo
printf '%-18s %6s %7s %8s  %s\n' suite tests failed seconds ""
for row in "${rows[@]}"; do
    IFS='|' read -r suite tests failed seconds note <<<"$row"
    printf '%-18s %6s %7s %8s  %s\n' "$suite" "$tests" "$failed" "$seconds" "$note"
done
echo
echo "$total_passed passed, $total_failed failed"
exit $status
