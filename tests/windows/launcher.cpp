// The host program of the Windows tests under Wine. The game's fixed addresses lie inside the
// game's own executable; here they lie inside this program's zero-filled array, so the program
// must stay tiny (its code and data end below the first address) and the simulator and the
// tests live in the library it loads.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "sim/game/fixed_addresses.h"

// Linked at 0x00400000, this lands in .bss from about 0x00406000 to 0x01406000.
unsigned char gameAddressSpan[16u << 20];

namespace {

using RunTests = int(__cdecl*)(int argc, char** argv);

constexpr const char* testLibrary = "sigilward_wine_tests.dll";
constexpr std::uintptr_t lowestAddress = sim::fixed::lowest;
constexpr std::uintptr_t highestAddress = sim::fixed::highestEnd;

}  // namespace

int main(int argc, char** argv) {
    const auto spanStart = reinterpret_cast<std::uintptr_t>(gameAddressSpan);
    if (spanStart > (lowestAddress & ~std::uintptr_t{0xFFF}) ||
        spanStart + sizeof gameAddressSpan < highestAddress) {
        std::fprintf(stderr, "launcher: its array at 0x%08X does not cover the game's addresses\n",
                     static_cast<unsigned>(spanStart));
        return 70;
    }
    // The test library sits beside this program.
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* folderEnd = std::strrchr(path, '\\');
    if (length == 0 || length >= MAX_PATH || folderEnd == nullptr ||
        static_cast<std::size_t>(folderEnd + 1 - path) + std::strlen(testLibrary) >= MAX_PATH) {
        std::fprintf(stderr, "launcher: cannot tell its own folder\n");
        return 70;
    }
    std::strcpy(folderEnd + 1, testLibrary);
    HMODULE library = LoadLibraryA(path);
    if (library == nullptr) {
        std::fprintf(stderr, "launcher: LoadLibrary(%s) failed with error %lu\n", path,
                     GetLastError());
        return 70;
    }
    const auto run = reinterpret_cast<RunTests>(
        reinterpret_cast<void*>(GetProcAddress(library, "sigilward_run_tests")));
    if (run == nullptr) {
        std::fprintf(stderr, "launcher: %s exports no sigilward_run_tests\n", testLibrary);
        return 70;
    }
    return run(argc, argv);
}
