#!/usr/bin/env bash
# Makes sure the Debian packages a make target needs are installed: installs them when run as
# root, otherwise prints the one command to run and fails.
#   ensure-packages.sh linux     the 32-bit Linux build: plug-in, simulated game, tests, demo
#   ensure-packages.sh windows   the above, plus the MinGW-w64 builds of the DLL and the .exe,
#                                MinGW-w64's static zlib for the .exe and the simulator, and
#                                zip: what make package needs
#   ensure-packages.sh wine      the above, plus Wine, which runs the Windows suite
#   ensure-packages.sh bench     the Linux build, plus Google Benchmark for i386
#   ensure-packages.sh fuzz      the Linux build, plus clang and its sanitizer and libFuzzer
#                                runtimes (the 64-bit package holds the i386 ones too; its
#                                i386 twin would take g++-multilib away)
#   ensure-packages.sh msvc-abi  clang, LLVM's object tools and MinGW-w64's headers, to compile
#                                the plug-in for the Visual Studio ABI and read its objects
#   ensure-packages.sh format    clang-format alone
#   ensure-packages.sh web       the page in the browser: emscripten (whose optimizer needs
#                                node-acorn), binutils-source for the zlib source it holds,
#                                which the page's module is compiled with, Python, and g++,
#                                as the web preset also sets up the page's tests, which
#                                build a sample natively
#   ensure-packages.sh web-test  the above and the Linux build, plus headless Chromium, its
#                                driver and Selenium, which test and time the page
set -euo pipefail

profile=${1:-linux}
packages=(g++-multilib cmake make googletest)
# The inspector's header-only libraries: its JSON and its floats' digits.
packages+=(nlohmann-json3-dev libfmt-dev)
packages+=(zlib1g-dev:i386)     # the game save reader inflates compressed change forms
case "$profile" in
    linux) ;;
    windows) packages+=(g++-mingw-w64-i686 libz-mingw-w64-dev zip) ;;
    wine) packages+=(g++-mingw-w64-i686 libz-mingw-w64-dev zip wine wine32:i386) ;;
    format) packages=(clang-format) ;;
    web) packages=(cmake make g++ emscripten node-acorn binutils-source python3 nlohmann-json3-dev
                   libfmt-dev) ;;
    web-test) packages+=(emscripten node-acorn binutils-source python3 chromium chromium-driver
                         python3-selenium) ;;
    bench) packages+=(libbenchmark-dev:i386) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    msvc-abi) packages+=(clang lld llvm g++-mingw-w64-i686) ;;
    *) echo "ensure-packages.sh: unknown set '$profile'" >&2; exit 2 ;;
esac

installed() {
    dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=false
for package in "${missing[@]}"; do [[ "$package" == *:i386 ]] && needs_i386=true; done

if [ "$(id -u)" -ne 0 ]; then
    command="sudo"
    $needs_i386 && command+=" dpkg --add-architecture i386 && sudo"
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  $command apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing Debian packages: ${missing[*]}"
$needs_i386 && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
